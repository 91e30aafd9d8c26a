/*
 * Keeps entities in one vector in creation order and tells each its slot index. Taking one out
 * only empties its slot and counts it in holes_, so the other indices stay valid until compaction
 * closes the gaps.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {
    entities_.reserve(1024);
}

Scene::~Scene() = default;

void Scene::GetRootEntities(std::vector<Entity*>& out) const {
    for (const auto& e : entities_)
        if (e && !e->destroyed_ && !e->parent()) out.push_back(e.get());
}

Entity* Scene::FindEntity(std::string_view name) const {
    for (const auto& e : entities_)
        if (e && !e->destroyed_ && e->name() == name) return e.get();
    return nullptr;
}

Entity& Scene::Adopt(std::unique_ptr<Entity> entity) {
    Entity& e = *entity;
    e.scene_ = this;
    e.sceneIndex_ = entities_.size();
    entities_.push_back(std::move(entity));
    return e;
}

std::unique_ptr<Entity> Scene::Release(Entity& entity) {
    std::unique_ptr<Entity> out = std::move(entities_[entity.sceneIndex_]);
    ++holes_;
    return out;
}

void Scene::Compact() {
    if (holes_ == 0) return;
    size_t w = 0;
    // With slots A, empty, C, the entity C moves from slot 2 to 1, its sceneIndex_ becomes 1, and
    // the vector shrinks to 2.
    for (size_t r = 0; r < entities_.size(); ++r) {
        if (!entities_[r]) continue;
        entities_[r]->sceneIndex_ = w;
        if (w != r) entities_[w] = std::move(entities_[r]);
        ++w;
    }
    entities_.resize(w);
    holes_ = 0;
}

} // namespace engine
