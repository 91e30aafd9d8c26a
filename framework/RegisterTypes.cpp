/*
 * Adds the framework folder's described types to the engine's type registry, one call per type.
 */
#include "framework/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/Enums.h"
#include "framework/GlobalEvent.h"

namespace framework {

void RegisterTypes() {
    engine::RegisterType<Enums::Axis>();
    engine::RegisterType<My::Scriptables::Event::GlobalEvent>();
}

} // namespace framework
