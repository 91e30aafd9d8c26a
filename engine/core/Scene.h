// Scene: owns its entities. The world holds the active scene and a persistent one for
// entities that survive scene loads.
#pragma once

#include "engine/core/Entity.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    World& world() const { return *world_; }

    // Root entities in creation order.
    void GetRootEntities(std::vector<Entity*>& out) const;
    size_t entityCount() const { return entities_.size() - holes_; }
    // All entities in creation order; may hold empty slots until the end of the frame.
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& e : entities_) {
            if (!e || e->destroyed_ || (!includeInactive && !e->activeInHierarchy())) continue;
            if (T* t = e->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& e : entities_) {
            if (!e || e->destroyed_ || (!includeInactive && !e->activeInHierarchy())) continue;
            e->GetComponents<T>(out);
        }
    }
    Entity* FindEntity(std::string_view name) const;

private:
    friend class World;
    friend class Entity;
    friend class TemplateBuilder;
    Entity& Adopt(std::unique_ptr<Entity> entity);
    std::unique_ptr<Entity> Release(Entity& entity);
    void Compact();

    World* world_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Entity>> entities_;
    size_t holes_ = 0;
};

} // namespace engine
