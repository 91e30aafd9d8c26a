/*
 * Turns two points and an elevation into a launch velocity from gravity's strength and the
 * drag-free range formula.
 */
#include "heroes/PhysicsUtils.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <numbers>

HG_COMPONENT(PhysicsUtils) {}

engine::Vec3 PhysicsUtils::calcBallisticVelocityVector(const engine::Vec3& source,
                                                       const engine::Vec3& target, float angle) {
    constexpr float kDeg2Rad = static_cast<float>(std::numbers::pi / 180.0);
    const float gravity = glm::length(engine::Physics::gravity());
    const float a = angle * kDeg2Rad;

    engine::Vec3 dir = target - source;
    const float h = dir.y;
    dir.y = 0;
    float dist = glm::length(dir);
    dir.y = dist * std::tan(a);
    dist += h / std::tan(a);
    // Solves range = v² · sin(2a) / g for v: a level target 10 away at 45 degrees under gravity
    // 9.81 needs about 9.9.
    const float vel = std::sqrt(dist * gravity / std::sin(a + a));
    return vel * glm::normalize(dir);
}
