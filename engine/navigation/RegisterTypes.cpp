/*
 * Enters the navigation value types and components in the type registry with one call. A type left
 * off this list is not registered here, however complete its own description is.
 */
#include "engine/navigation/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine::navigation {

void RegisterTypes() {
    engine::RegisterType<engine::ObstacleAvoidanceQuality>();
    engine::RegisterType<engine::NavMeshAgent>();
    engine::RegisterType<engine::NavMeshSourceShape>();
    engine::RegisterType<engine::NavMeshSource>();
    engine::RegisterType<engine::NavMeshSurface>();
}

} // namespace engine::navigation
