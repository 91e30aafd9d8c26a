/*
 * Makes the physics component types known to the type registry in a single call, one RegisterType
 * per component; a new component type needs its own line here to be registered.
 */
#include "engine/physics/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

void RegisterTypes() {
    engine::RegisterType<engine::BoxCollider>();
    engine::RegisterType<engine::CapsuleCollider>();
    engine::RegisterType<engine::Collider>();
    engine::RegisterType<engine::Rigidbody>();
    engine::RegisterType<engine::SphereCollider>();
}

} // namespace engine::physics
