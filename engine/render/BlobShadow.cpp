/*
 * Registers the radius field by name and keeps the component in its world's RenderRegistry from
 * OnEnable until OnDisable.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

HG_COMPONENT(engine::BlobShadow) {
    t.Field("radius", &engine::BlobShadow::radius);
}

namespace engine {

void BlobShadow::OnEnable() {
    world().System<RenderRegistry>().Add(*this);
}
void BlobShadow::OnDisable() {
    world().System<RenderRegistry>().Remove(*this);
}

} // namespace engine
