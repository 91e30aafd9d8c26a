/*
 * Registers the Entity type with the engine's type registry.
 */
#include "engine/core/RegisterTypes.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"

namespace engine::core {

void RegisterTypes() {
    engine::RegisterType<engine::Entity>();
}

} // namespace engine::core
