/*
 * Enters the component in its world's RenderRegistry on enable and takes it out on disable, so the
 * two calls must stay paired.
 */
#include "engine/render/Environment.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

HG_COMPONENT(engine::Environment) {
    t.Field("settings", &engine::Environment::settings);
}

namespace engine {

void Environment::OnEnable() {
    world().System<RenderRegistry>().Add(*this);
}
void Environment::OnDisable() {
    world().System<RenderRegistry>().Remove(*this);
}

} // namespace engine
