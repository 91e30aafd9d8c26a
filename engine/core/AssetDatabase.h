// AssetDatabase: the world's shared assets and templates, loaded from the JSON files of an
// assets folder (one asset or template per file; its name is the file stem).
//   - a file whose root has "type" is a shared asset of that registered type;
//   - files under scenes/ are scenes, ordered by scenes/BuildSettings.json;
//   - any other .json file is an object template;
//   - other extensions go to loaders registered for them (e.g. ".inputactions").
// A broken file gives one LoadError naming the file, the JSON path and the problem, and a
// load that fails leaves the database as it was.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"
#include "engine/core/Template.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class AssetDatabase {
public:
    using FileLoader =
        std::function<std::unique_ptr<Asset>(const std::string& text, const std::string& file)>;

    explicit AssetDatabase(World& world);
    ~AssetDatabase();

    // Loads every file below `folder`. Throws LoadError.
    void LoadFolder(const std::string& folder);
    // Loads like LoadFolder but goes on past each problem, adding it to `problems`; when any
    // was found the database is left as it was. A file that cannot be used is left out, so
    // what refers to it reports too.
    void CheckFolder(const std::string& folder, std::vector<LoadError>& problems);
    // Loads named JSON texts as one batch (tests): name → text. Scenes are not allowed here.
    void LoadTexts(const std::vector<std::pair<std::string, std::string>>& files);
    void LoadText(const std::string& name, const std::string& text) { LoadTexts({{name, text}}); }

    // Adds an asset made in code.
    template <class T>
    T& Add(const std::string& name) {
        auto a = std::make_unique<T>();
        T& ref = *a;
        AddAsset(name, std::move(a), "(code)");
        return ref;
    }

    Asset* FindAsset(const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const {
        return dynamic_cast<T*>(FindAsset(name));
    }
    template <class T>
    T& Get(const std::string& name) const {
        T* t = Find<T>(name);
        if (!t)
            throw InvalidOperationError("No shared asset named \"" + name + "\" of type " +
                                        TypeName<T>());
        return *t;
    }
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        for (const auto& a : order_)
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
    }

    const Template* FindTemplate(const std::string& name) const;
    TemplateRef GetTemplate(const std::string& name) const;
    const Template& SceneByBuildIndex(int buildIndex) const;
    int sceneCount() const { return static_cast<int>(buildList_.size()); }

    static void RegisterLoader(const std::string& extension, FileLoader loader);

private:
    struct Staged;
    void Commit(Staged& staged, std::vector<LoadError>* problems = nullptr);
    void StageFolder(const std::string& folder, Staged& staged, std::vector<LoadError>* problems);
    void AddAsset(const std::string& name, std::unique_ptr<Asset> asset, const std::string& file);

    World& world_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
    std::vector<Asset*> order_;
    std::map<std::string, std::string, std::less<>> assetFiles_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> scenes_;
    std::vector<std::string> buildList_;
};

} // namespace engine
