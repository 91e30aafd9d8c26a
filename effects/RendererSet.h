// RendererSet: the mesh renderers of an entity tree, gathered into a fixed array so an effect
// can tint or scale what an entity shows without touching its materials or transforms, and
// without allocating. Renderers beyond the capacity are left out.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cstddef>

namespace engine {
class Entity;
}

namespace Effects {

class RendererSet {
public:
    static constexpr size_t kCapacity = 32;

    // Gathers every renderer of `root` and below it, active or not.
    void Collect(engine::Entity& root);
    void Clear() { count_ = 0; }
    size_t size() const { return count_; }

    void SetTint(const engine::Color& tint);
    void SetDisplayScale(float scale);

private:
    void Visit(engine::Entity& e);

    std::array<engine::Ref<engine::MeshRenderer>, kCapacity> renderers_;
    size_t count_ = 0;
};

} // namespace Effects
