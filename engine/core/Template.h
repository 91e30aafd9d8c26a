// Object templates and scene files: parsed JSON descriptions of entity trees.
//
// An entity node:
//   { "name": "Gun", "id": "gun", "active": true, "tag": "Player", "layer": 0,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] (or 2),
//     "components": [ { "type": "GunShoot", "id": "shoot", "enabled": true, ...fields } ],
//     "children": [ ...nodes... ] }
// "cosmetic": true marks an entity that only shows the game (effects): see Entity::IsCosmetic.
// A node may instead nest another template, overriding its root's placement and name:
//   { "template": "$Gun", "id": "gun", "position": [0, 0, 3] }
// A scene file: { "entities": [ ...nodes... ] }.
#pragma once

#include "engine/core/Entity.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Scene;
class World;

class Template {
public:
    Template(std::string name, std::string file, nlohmann::json root, bool isScene)
        : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)),
          isScene_(isScene) {}
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }
    bool isScene() const { return isScene_; }

private:
    std::string name_, file_;
    nlohmann::json root_;
    bool isScene_;
};

class TemplateInstantiator {
public:
    // Builds fresh entities under `parent` (or as a root of the active scene), then runs their
    // creation and enable steps. A broken template throws LoadError and leaves nothing behind.
    static Ref<Entity> Instantiate(World& world, const Template& t, Entity* parent,
                                   const Vec3* position = nullptr, const Quat* rotation = nullptr);
    static void InstantiateScene(World& world, const Template& scene, Scene& into);
    // Builds and discards, running no steps: reports the first problem as LoadError.
    static void Validate(World& world, const Template& t);
};

Ref<Entity> Instantiate(const TemplateRef& t, Entity* parent = nullptr);
Ref<Entity> Instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation,
                        Entity* parent = nullptr);

} // namespace engine
