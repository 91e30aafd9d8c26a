// Ballistics: the launch velocity that lands a body on a point at a given elevation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PhysicsUtils : public engine::Component {
public:
    // Velocity from `source` to `target` at `angle` degrees; angle 0 gives no finite answer.
    static engine::Vec3 calcBallisticVelocityVector(const engine::Vec3& source,
                                                    const engine::Vec3& target, float angle);
};
