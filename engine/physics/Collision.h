// What OnCollisionEnter receives: the collider touched, its body, how fast they met and where.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    // Points from the other collider toward this one.
    Vec3 normal{0, 0, 0};
    // Negative when the shapes overlap.
    float separation = 0;
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Ref<Collider> collider;     // the other collider
    Ref<Rigidbody> rigidbody;   // the other collider's body (none for a static collider)
    Ref<Collider> thisCollider; // the collider of the receiving side
    // The other side's velocity seen from this side (other minus this), as they met.
    Vec3 relativeVelocity{0, 0, 0};
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int index) const;
};

} // namespace engine
