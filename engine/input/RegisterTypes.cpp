/*
 * Registers the on-screen control component with the engine's type registry when called.
 */
#include "engine/input/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/OnScreenControl.h"

namespace engine::input {

void RegisterTypes() {
    engine::RegisterType<engine::OnScreenControl>();
}

} // namespace engine::input
