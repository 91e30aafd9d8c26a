/*
 * Exposes the two limits as named fields, and enters the component in the world's RenderRegistry
 * only while it is enabled.
 */
#include "engine/render/RenderQuality.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>

HG_COMPONENT(engine::RenderQuality) {
    t.Field("maxWorldHeight", &engine::RenderQuality::maxWorldHeight);
    t.Field("simplerBelowPixels", &engine::RenderQuality::simplerBelowPixels);
}

namespace engine {

float RenderQuality::WorldScale(int height) const {
    // Never enlarges. With a limit of 1080, a height of 1920 gives 0.5625 and 720 gives 1; past
    // this line the divisor is above zero.
    if (maxWorldHeight <= 0 || height <= maxWorldHeight) return 1;
    return static_cast<float>(maxWorldHeight) / static_cast<float>(height);
}

void RenderQuality::OnEnable() {
    world().System<RenderRegistry>().Add(*this);
}
void RenderQuality::OnDisable() {
    world().System<RenderRegistry>().Remove(*this);
}

} // namespace engine
