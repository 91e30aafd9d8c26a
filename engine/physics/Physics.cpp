/*
 * Forwards static calls to the PhysicsWorld of whichever world is current at the moment of the
 * call. No state is kept here, so a change of current world takes effect with the next call, and
 * the checking of arguments is left to PhysicsWorld.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld& Current() {
    return World::Current().System<PhysicsWorld>();
}
} // namespace

bool Physics::Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggers triggers) {
    return Current().Linecast(from, to, hit, layerMask, triggers);
}

bool Physics::Linecast(const Vec3& from, const Vec3& to, uint32_t layerMask,
                       QueryTriggers triggers) {
    // The hit details are filled in and then dropped, so this form costs as much as the one that
    // returns them.
    RaycastHit hit;
    return Current().Linecast(from, to, hit, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

Vec3 Physics::gravity() {
    return Current().gravity();
}

void Physics::SetGravity(const Vec3& gravity) {
    Current().SetGravity(gravity);
}

} // namespace engine
