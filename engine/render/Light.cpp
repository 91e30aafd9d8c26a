/*
 * Enters the light in its world's RenderRegistry while it is enabled. Its direction is not stored
 * but read from the entity's transform on each call, so it follows the entity as it turns.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

HG_COMPONENT(engine::Light) {
    t.Field("color", &engine::Light::color);
    t.Field("intensity", &engine::Light::intensity);
    t.Field("shadows", &engine::Light::shadows);
    t.Field("ambient", &engine::Light::ambient);
}

namespace engine {

Vec3 Light::direction() const {
    return transform().forward();
}
void Light::OnEnable() {
    world().System<RenderRegistry>().Add(*this);
}
void Light::OnDisable() {
    world().System<RenderRegistry>().Remove(*this);
}

} // namespace engine
