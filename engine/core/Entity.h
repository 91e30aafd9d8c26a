// Entity: a named node of a scene with a transform, a tag, a layer, child entities and
// components. Created and destroyed through the World (or a Scene); never deleted directly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class World;

class Entity final : public Object {
public:
    Entity(World& world, Scene& scene, std::string name);
    ~Entity() override;

    World& world() const { return *world_; }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Hierarchy.
    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Entity* GetChild(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    Entity* FindChild(std::string_view name) const;
    // Re-parents; keeps the world placement unless `worldPositionStays` is false.
    void SetParent(Entity* parent, bool worldPositionStays = true);
    bool IsChildOf(const Entity& ancestor) const;
    Entity& root();

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // A cosmetic entity only shows the game (effects, their pools): the state digest leaves it
    // and everything below it out. Authored as "cosmetic": true.
    bool cosmeticSelf() const { return cosmetic_; }
    void SetCosmetic(bool value) { cosmetic_ = value; }
    // Marked itself or below a marked entity.
    bool IsCosmetic() const;

    // Components.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) {
        return Attach(std::move(component));
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = TypeCast::To<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = TypeCast::To<T>(*c)) out.push_back(t);
    }
    // Depth-first, this entity first. Inactive entities are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Entity* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Entity* child : children_)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This entity, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (T* t = e->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Keeps this root entity (and its children) alive across scene loads.
    void DontDestroyOnLoad();
    bool destroyed() const { return destroyed_; }
    // Changes whenever a component is added or taken out.
    uint32_t componentsShape() const { return componentsShape_; }

private:
    friend class World;
    friend class Scene;
    friend class TemplateInstantiator;
    friend class TemplateBuilder;
    Component& Attach(std::unique_ptr<Component> component);
    void AddChild(Entity& child) {
        children_.push_back(&child);
        transform_.childCount_ = static_cast<uint32_t>(children_.size());
    }
    void RemoveChild(Entity& child) {
        children_.erase(std::find(children_.begin(), children_.end(), &child));
        transform_.childCount_ = static_cast<uint32_t>(children_.size());
    }
    void SetParentLink(Entity* parent) {
        parent_ = parent;
        transform_.parent_ = parent ? &parent->transform_ : nullptr;
    }
    void RefreshActiveInHierarchy();
    void CollectSubtree(std::vector<Ref<Entity>>& out);

    World* world_;
    Scene* scene_;
    Transform transform_;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool cosmetic_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool attached_ = true; // false while a template instance is being built
    size_t sceneIndex_ = 0;
    // Changes whenever a component is added or taken out: a walk over components_ that calls
    // into them sees from it that the list moved under it.
    uint32_t componentsShape_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return entity_->GetComponent<T>();
}

} // namespace engine
