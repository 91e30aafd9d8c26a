/*
 * Adds TweenPool to the engine's type registry when called.
 */
#include "engine/tween/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenPool.h"

namespace engine::tween {

void RegisterTypes() {
    engine::RegisterType<engine::TweenPool>();
}

} // namespace engine::tween
