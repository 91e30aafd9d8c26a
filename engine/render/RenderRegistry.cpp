/*
 * Keeps one list of references per kind of render component, and every Add and Remove goes through
 * the two helpers Insert and Erase. Both also drop dead references, but only in the list being
 * changed, so a reader can meet a dead entry between changes and has to test each one.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {

namespace {
template <class T>
void Insert(std::vector<Ref<T>>& list, T& item) {
    // Entries of objects destroyed without a disable step go first.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    // An item already listed keeps its place, so adding it twice does not make it the latest; it
    // has to be removed first.
    if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) list.emplace_back(item);
}
template <class T>
void Erase(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}
} // namespace

void RenderRegistry::Add(Camera& c) {
    Insert(cameras_, c);
}
void RenderRegistry::Remove(Camera& c) {
    Erase(cameras_, c);
}
void RenderRegistry::Add(Light& l) {
    Insert(lights_, l);
}
void RenderRegistry::Remove(Light& l) {
    Erase(lights_, l);
}
void RenderRegistry::Add(MeshRenderer& r) {
    Insert(renderers_, r);
}
void RenderRegistry::Remove(MeshRenderer& r) {
    Erase(renderers_, r);
}
void RenderRegistry::Add(ParticleSystem& p) {
    Insert(particleSystems_, p);
}
void RenderRegistry::Remove(ParticleSystem& p) {
    Erase(particleSystems_, p);
}
void RenderRegistry::Add(Environment& e) {
    Insert(environments_, e);
}
void RenderRegistry::Remove(Environment& e) {
    Erase(environments_, e);
}
void RenderRegistry::Add(RenderQuality& q) {
    Insert(qualities_, q);
}
void RenderRegistry::Remove(RenderQuality& q) {
    Erase(qualities_, q);
}

const RenderQuality* RenderRegistry::quality() const {
    // Walks from the back, the latest added. With A then B listed and B not active, A is returned.
    for (auto it = qualities_.rbegin(); it != qualities_.rend(); ++it)
        if (const RenderQuality* q = it->Get(); q && q->isActiveAndEnabled()) return q;
    return nullptr;
}

} // namespace engine
