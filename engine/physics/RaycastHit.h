// The first thing a ray or line cast met.
#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

// Whether casts see trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0; // from the start of the cast
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; // the collider's body, if it has one
    Ref<Entity> entity;       // the body's entity if it has one, else the collider's
};

} // namespace engine
