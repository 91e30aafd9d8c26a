/*
 * Walks an entity tree depth first to collect its mesh renderers, then writes tint or display
 * scale to those still alive.
 */
#include "effects/RendererSet.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeCast.h"

namespace Effects {

void RendererSet::Collect(engine::Entity& root) {
    count_ = 0;
    Visit(root);
}

void RendererSet::Visit(engine::Entity& e) {
    for (const auto& c : e.components()) {
        // Once 32 are held, the remaining visits end at their first component, so parents win over
        // deeper children.
        if (count_ == kCapacity) return;
        if (auto* r = engine::TypeCast::To<engine::MeshRenderer>(*c)) renderers_[count_++] = r;
    }
    for (engine::Entity* child : e.children())
        Visit(*child);
}

void RendererSet::SetTint(const engine::Color& tint) {
    for (size_t i = 0; i < count_; ++i)
        if (engine::MeshRenderer* r = renderers_[i].Get()) r->tint = tint;
}

void RendererSet::SetDisplayScale(float scale) {
    // A renderer destroyed since Collect is passed over.
    for (size_t i = 0; i < count_; ++i)
        if (engine::MeshRenderer* r = renderers_[i].Get()) r->displayScale = scale;
}

} // namespace Effects
