/*
 * Keeps an entity's parent links, scene and components in step with each other and tells the world
 * of changes. Parents and children point at each other without owning, while components are owned
 * here. Moving to another scene takes the whole subtree, gathered in a scratch list that is
 * borrowed from the world and handed back afterwards. Whether an entity is active in the hierarchy
 * is left to the world, asked after each change of parent or of the entity's own switch.
 */
#include "engine/core/Entity.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Entity::Entity(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), transform_(*this) {
    SetName(std::move(name));
    children_.reserve(4);
    components_.reserve(4);
}

Entity::~Entity() = default;

Entity* Entity::FindChild(std::string_view name) const {
    for (Entity* c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

// An entity counts as a child of itself, so SetParent also refuses to make it its own parent.
bool Entity::IsChildOf(const Entity& ancestor) const {
    for (const Entity* e = this; e; e = e->parent_)
        if (e == &ancestor) return true;
    return false;
}

// Looked up through the parents on each call, so marking or re-parenting an entity takes effect
// for everything below it at once.
bool Entity::IsCosmetic() const {
    for (const Entity* e = this; e; e = e->parent_)
        if (e->cosmetic_) return true;
    return false;
}

Entity& Entity::root() {
    Entity* e = this;
    while (e->parent_)
        e = e->parent_;
    return *e;
}

void Entity::SetParent(Entity* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this))
        throw InvalidOperationError("Cannot make '" + name() + "' a child of its own descendant '" +
                                    parent->name() + "'");
    // Read while the old parent still applies, to be restored under the new one below.
    Vec3 p = transform_.position();
    Quat r = transform_.rotation();
    Vec3 s = transform_.lossyScale();
    // Has to come before SetParentLink, which overwrites the only link to the old parent.
    if (parent_) parent_->RemoveChild(*this);
    SetParentLink(parent);
    if (parent_) parent_->AddChild(*this);
    // A child lives in its root's scene.
    Scene* target = parent_ ? parent_->root().scene_ : scene_;
    // An entity that becomes a root keeps its scene, so only a parent from another scene leads
    // here. Each entity holds its own scene_, so all descendants must move too.
    if (target != scene_) {
        std::vector<Ref<Entity>>& subtree = world_->AcquireScratch();
        CollectSubtree(subtree);
        for (auto& ref : subtree)
            if (Entity* e = ref.Get()) target->Adopt(e->scene_->Release(*e));
        world_->ReleaseScratch();
    }
    if (worldPositionStays) {
        if (parent_) {
            // Dividing by the parent's scale keeps the world scale: 6 under a parent of 2 becomes
            // 3 locally. An axis where the parent's scale is 0 takes the world value as it is.
            Vec3 ps = parent_->transform_.lossyScale();
            transform_.localScale_ =
                Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                     ps.z != 0 ? s.z / ps.z : s.z);
        } else {
            transform_.localScale_ = s;
        }
        transform_.SetRotation(r);
        transform_.SetPosition(p);
    } else {
        // The local values stay the same, but under another parent they give a different world
        // placement.
        transform_.MarkWorldDirty();
    }
    // The new parent may be inactive, or the old one may have been, so this is worked out again
    // once the links are set.
    RefreshActiveInHierarchy();
}

void Entity::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void Entity::RefreshActiveInHierarchy() {
    world_->RefreshActive(*this);
}

void Entity::CollectSubtree(std::vector<Ref<Entity>>& out) {
    size_t begin = out.size();
    // The list is its own queue: it grows while it is read, so each parent comes before its
    // children. Starting at `begin` leaves earlier contents alone, and indexing survives a
    // reallocation.
    out.push_back(this);
    for (size_t i = begin; i < out.size(); ++i) {
        Entity* e = out[i].Get();
        if (!e) continue;
        for (Entity* c : e->children_)
            out.push_back(c);
    }
}

Component& Entity::Attach(std::unique_ptr<Component> component) {
    if (destroyed_)
        throw InvalidOperationError("Cannot add a component to destroyed entity '" + name() + "'");
    Component& c = *component;
    // Set before the world is told, so that the component can already reach its entity. The
    // reference stays good when components_ grows, since only the owning pointers move.
    c.entity_ = this;
    components_.push_back(std::move(component));
    ++componentsShape_;
    world_->ComponentAttached(c);
    return c;
}

void Entity::DontDestroyOnLoad() {
    // A child stays in its root's scene, so it cannot move to the persistent scene alone.
    if (parent_) {
        Log::Warning("DontDestroyOnLoad only works for root entities: '" + name() + "'");
        return;
    }
    Scene& target = world_->persistentScene();
    if (scene_ == &target) return;
    std::vector<Ref<Entity>>& subtree = world_->AcquireScratch();
    CollectSubtree(subtree);
    for (auto& ref : subtree)
        if (Entity* e = ref.Get()) target.Adopt(e->scene_->Release(*e));
    world_->ReleaseScratch();
}

} // namespace engine
