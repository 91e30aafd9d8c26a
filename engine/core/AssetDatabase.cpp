/*
 * Reads assets, templates and scenes from files or texts and adds them to the database as one
 * unit. Loading has two stages: files are first parsed into a Staged object, which leaves the
 * database alone, and Commit then moves the entries in, loads asset fields, validates templates
 * and scenes, and takes its additions out again if a step fails. Step decides how a failure is
 * handled: without a problem list the exception passes on, with one it is noted and the work
 * continues. OnLoaded runs only after a Commit has succeeded.
 */
#include "engine/core/AssetDatabase.h"

#include "engine/core/Dispatch.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// A static inside the function exists from the first call on, so loaders can be registered before
// any database is made. All databases share it.
std::map<std::string, AssetDatabase::FileLoader>& Loaders() {
    static std::map<std::string, AssetDatabase::FileLoader> loaders;
    return loaders;
}

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes as they are on disk, which loaders of other formats may depend
    // on.
    std::ifstream in(p, std::ios::binary);
    if (!in) throw LoadError(p.string(), "", "cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

json Parse(const std::string& text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // Parse errors, and numbers out of range ("1e999"), which the parser reports apart.
        std::string what = e.what();
        // Drops the library's own prefix: "[json.exception.out_of_range.406] number overflow"
        // becomes "number overflow". A parse error keeps its text from the words "parse error",
        // and a message that fits neither form is kept whole.
        size_t cut = what.find("parse error");
        if (cut == std::string::npos && (cut = what.find("] ")) != std::string::npos) cut += 2;
        throw LoadError(file, "",
                        "invalid JSON: " + (cut == std::string::npos ? what : what.substr(cut)));
    }
}
} // namespace

// Holds what one load has read, and owns it until Commit moves the entries into the database's
// maps.
struct AssetDatabase::Staged {
    struct AssetEntry {
        std::string name, file;
        // Null when a file loader built the asset, which tells Commit that there are no fields to
        // load.
        json root;
        // Empty for a JSON asset until Commit has looked up its type and created it.
        std::unique_ptr<Asset> asset;
        bool added = false; // into the database (a checking load goes on past those that fail)
    };
    std::vector<AssetEntry> assets;
    std::vector<std::unique_ptr<Template>> templates;
    std::vector<std::unique_ptr<Template>> scenes;
    std::vector<std::string> buildList;
    // Kept so that an unknown scene name can be reported against the file that listed it.
    std::string buildListFile;
};

AssetDatabase::AssetDatabase(World& world) : world_(world) {}

AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::RegisterLoader(const std::string& extension, FileLoader loader) {
    // The key includes the dot, as it is compared with a path's extension. A second loader for the
    // same extension replaces the first, and ".json" never gets this far because StageFolder
    // handles it before looking here.
    Loaders()[extension] = std::move(loader);
}

namespace {
// Runs one step of a load: a problem is thrown on, or noted and passed over when collecting.
// Returns false when the step failed.
template <class F>
bool Step(std::vector<LoadError>* problems, const std::string& file, F&& f) {
    if (!problems) {
        f();
        return true;
    }
    try {
        f();
        // Reached only when the step ran to its end.
        return true;
    } catch (const LoadError& e) {
        // Passed on as it is, since it already names its file and place; other exceptions are
        // given the file below.
        problems->push_back(e);
    } catch (const std::exception& e) {
        problems->emplace_back(file, "", e.what());
    }
    return false;
}
} // namespace

// With no problem list, the first bad file ends the load before Commit has touched the database.
void AssetDatabase::LoadFolder(const std::string& folder) {
    Staged staged;
    StageFolder(folder, staged, nullptr);
    Commit(staged);
}

void AssetDatabase::CheckFolder(const std::string& folder, std::vector<LoadError>& problems) {
    Staged staged;
    try {
        // Bad files are noted and skipped, so one run can report problems from both reading and
        // committing. Only a path that is not a folder throws a LoadError out of this call.
        StageFolder(folder, staged, &problems);
    } catch (const LoadError& e) {
        problems.push_back(e); // the folder itself
        return;
    }
    std::vector<LoadError> found;
    // This is a real commit: if it finds no problem, the entries stay in the database and OnLoaded
    // runs.
    Commit(staged, &found);
    problems.insert(problems.end(), found.begin(), found.end());
}

void AssetDatabase::StageFolder(const std::string& folder, Staged& staged,
                                std::vector<LoadError>* problems) {
    fs::path root(folder);
    if (!fs::is_directory(root)) throw LoadError(folder, "", "is not a folder");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting makes the creation order, and which of two
    // files with the same name is refused, the same on every run.
    std::sort(files.begin(), files.end());

    for (const fs::path& p : files) {
        std::string ext = p.extension().string();
        std::string file = p.string();
        std::string stem = p.stem().string();
        Step(problems, file, [&] {
            if (ext == ".json") {
                json j = Parse(ReadFile(p), file);
                // Only the direct parent counts: scenes/Cave.json is a scene, but
                // scenes/old/Cave.json is not.
                bool inScenes = p.parent_path().filename() == "scenes";
                if (inScenes && stem == "BuildSettings") {
                    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
                        throw LoadError(file, "", "expected { \"scenes\": [\"Name\", ...] }");
                    // Gathered apart first, so a bad entry halfway through adds none of this
                    // file's names to the build list.
                    std::vector<std::string> list;
                    for (const auto& s : j["scenes"]) {
                        if (!s.is_string())
                            throw LoadError(file, "/scenes", "scene names are strings");
                        list.push_back(s.get<std::string>());
                    }
                    staged.buildList.insert(staged.buildList.end(), list.begin(), list.end());
                    staged.buildListFile = file;
                } else if (inScenes) {
                    staged.scenes.push_back(
                        std::make_unique<Template>(stem, file, std::move(j), true));
                } else if (j.is_object() && j.contains("type")) {
                    // The type name is not looked up yet; Commit does that, so an unknown type is
                    // reported there.
                    staged.assets.push_back({stem, file, std::move(j), nullptr});
                } else {
                    staged.templates.push_back(
                        std::make_unique<Template>(stem, file, std::move(j), false));
                }
            } else if (auto it = Loaders().find(ext); it != Loaders().end()) {
                // Files whose extension has no loader fall through without an error.
                std::unique_ptr<Asset> a;
                try {
                    a = it->second(ReadFile(p), file);
                } catch (const LoadError&) {
                    throw;
                } catch (const std::exception& e) {
                    // Wrapped so that the caller learns which file failed, whatever the loader
                    // threw.
                    throw LoadError(file, "", e.what());
                }
                staged.assets.push_back({stem, file, json(), std::move(a)});
            }
        });
    }
}

// Loads from memory, where there are no folders to go by, so a root object with "entities" marks a
// scene. The file name is made up for error messages. It reads no build list, so the current one
// stays.
void AssetDatabase::LoadTexts(const std::vector<std::pair<std::string, std::string>>& files) {
    Staged staged;
    for (const auto& [name, text] : files) {
        std::string file = name + ".json";
        json j = Parse(text, file);
        if (j.is_object() && j.contains("entities"))
            staged.scenes.push_back(std::make_unique<Template>(name, file, std::move(j), true));
        else if (j.is_object() && j.contains("type"))
            staged.assets.push_back({name, file, std::move(j), nullptr});
        else
            staged.templates.push_back(std::make_unique<Template>(name, file, std::move(j), false));
    }
    Commit(staged);
}

// The steps run from what others refer to towards what does the referring: assets exist before
// fields are loaded, and scenes are in place before the build list is checked. With a problem
// list, errors are collected and the caller sees them there; without one, a LoadError is thrown.
// Either way a failed commit removes the names it added.
void AssetDatabase::Commit(Staged& staged, std::vector<LoadError>* problems) {
    std::vector<std::string> addedAssets, addedTemplates, addedScenes;
    // Works from the lists of names added by this call, so entries from earlier loads stay.
    auto rollback = [&] {
        for (const auto& n : addedAssets) {
            Asset* a = FindAsset(n);
            // Must come before the erase from assets_, which destroys the object this pointer
            // refers to.
            std::erase(order_, a);
            assets_.erase(n);
            assetFiles_.erase(n);
        }
        for (const auto& n : addedTemplates)
            templates_.erase(n);
        for (const auto& n : addedScenes)
            scenes_.erase(n);
    };
    const size_t problemsBefore = problems ? problems->size() : 0;
    try {
        // Create every asset first, so fields can refer to any of them.
        for (auto& a : staged.assets) {
            Step(problems, a.file, [&] {
                // The name is the file's stem, so two files in different subfolders clash as well.
                if (assets_.count(a.name))
                    throw LoadError(a.file, "",
                                    "a shared asset named \"" + a.name + "\" already exists (" +
                                        assetFiles_[a.name] + ")");
                // A loader's asset already exists; only JSON entries need their type looked up.
                if (!a.asset) {
                    if (!a.root["type"].is_string())
                        throw LoadError(a.file, "/type", "expected a type name");
                    std::string typeName = a.root["type"].get<std::string>();
                    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
                    if (!type || type->kind != TypeKind::Asset || !type->create)
                        throw LoadError(a.file, "/type",
                                        "unknown shared asset type \"" + typeName + "\"");
                    // The cast relies on the kind checked just above.
                    a.asset.reset(static_cast<Asset*>(type->create().release()));
                }
                a.asset->SetName(a.name);
                // Taken before the move below empties a.asset. The object itself does not move, so
                // the pointer stays good.
                order_.push_back(a.asset.get());
                assetFiles_[a.name] = a.file;
                assets_[a.name] = std::move(a.asset);
                addedAssets.push_back(a.name);
                // Set last, so an entry that failed anywhere above is left out when fields are
                // loaded.
                a.added = true;
            });
        }
        for (auto& t : staged.templates) {
            Step(problems, t->file(), [&] {
                // Copied first, because the move below leaves t empty and the name is still needed
                // after it.
                std::string name = t->name();
                if (templates_.count(name))
                    throw LoadError(t->file(), "",
                                    "a template named \"" + name + "\" already exists (" +
                                        templates_[name]->file() + ")");
                templates_[name] = std::move(t);
                addedTemplates.push_back(name);
            });
        }
        for (auto& s : staged.scenes) {
            Step(problems, s->file(), [&] {
                std::string name = s->name();
                if (scenes_.count(name))
                    throw LoadError(s->file(), "", "a scene named \"" + name + "\" already exists");
                scenes_[name] = std::move(s);
                addedScenes.push_back(name);
            });
        }
        for (auto& a : staged.assets) {
            // Skips assets built by a loader and, when collecting, those that could not be added.
            if (a.root.is_null() || !a.added) continue;
            Step(problems, a.file, [&] {
                // Found by name because a.asset was emptied when the database took ownership.
                Asset* asset = FindAsset(a.name);
                const TypeInfo* type = TypeRegistry::Get().Of(*asset);
                LoadContext ctx(*this, a.file);
                ctx.LoadFields(*type, asset, nullptr, a.root, {"type"});
                ctx.ResolveDeferred();
            });
        }
        for (const auto& n : staged.buildList)
            Step(problems, staged.buildListFile, [&] {
                // Looks in the whole map, so the list may also name scenes from earlier loads.
                if (!scenes_.count(n))
                    throw LoadError(staged.buildListFile, "/scenes",
                                    "no scene named \"" + n + "\"");
            });
        // Validation waits until all assets, templates and scenes are in, so the order of files
        // does not matter to what they refer to.
        for (const auto& n : addedTemplates)
            Step(problems, templates_[n]->file(),
                 [&] { TemplateInstantiator::Validate(world_, *templates_[n]); });
        for (const auto& n : addedScenes)
            Step(problems, scenes_[n]->file(),
                 [&] { TemplateInstantiator::Validate(world_, *scenes_[n]); });
    } catch (const LoadError&) {
        rollback();
        throw;
    } catch (const std::exception& e) {
        rollback();
        // Callers then have one exception type to handle; no single file can be named at this
        // point.
        throw LoadError("(assets)", "", e.what());
    }
    // When collecting, Step swallows the exceptions, so a grown list is the sign of failure. Only
    // growth counts, as the list may have held entries before.
    if (problems && problems->size() > problemsBefore) {
        rollback();
        return;
    }
    // A load without a build list keeps the current one; otherwise the new list replaces it rather
    // than adding to it.
    if (!staged.buildList.empty()) buildList_ = staged.buildList;
    for (const auto& n : addedAssets) {
        Asset* a = FindAsset(n);
        // Runs once every field is loaded, so an asset may use the others here. Nothing is rolled
        // back from this point on.
        Guarded([a] { a->OnLoaded(); });
    }
}

// Adds an asset made in code. OnLoaded is not called here; sound assets make up for that by
// rendering on the first call of buffer().
void AssetDatabase::AddAsset(const std::string& name, std::unique_ptr<Asset> asset,
                             const std::string& file) {
    if (assets_.count(name))
        throw InvalidOperationError("A shared asset named \"" + name + "\" already exists");
    asset->SetName(name);
    order_.push_back(asset.get());
    assetFiles_[name] = file;
    assets_[name] = std::move(asset);
}

// Returns null for an unknown name; the database keeps ownership of what it returns.
Asset* AssetDatabase::FindAsset(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.get();
}

const Template* AssetDatabase::FindTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

TemplateRef AssetDatabase::GetTemplate(const std::string& name) const {
    const Template* t = FindTemplate(name);
    // Throws where FindTemplate returns null, for callers that cannot go on without the template.
    if (!t) throw InvalidOperationError("No template named \"" + name + "\"");
    return TemplateRef(t);
}

const Template& AssetDatabase::SceneByBuildIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        throw InvalidOperationError("Scene with build index " + std::to_string(buildIndex) +
                                    " is not in the build list");
    // Commit checked every name in the list against scenes_ before accepting it. Index 0 is the
    // first scene listed.
    return *scenes_.at(buildList_[static_cast<size_t>(buildIndex)]);
}

} // namespace engine
