// The shapes of jumps, shakes and punches, as pure functions of a tween's eased progress u
// (0..1). Each is 0 at both ends, so these tweens end exactly where they started (shakes,
// punches) or exactly at their end point (jumps).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

// Height factor (0..1) of `jumps` equal parabolic hops; 1 at the top of each hop.
float JumpHeight(float u, int jumps);

// How many turning points a shake or punch of this length has (at least one).
int ShakePoints(float duration, int vibrato);

struct ShakeShape {
    Vec3 strength{1, 1, 1}; // largest offset along each axis
    int points = 1;         // turning points, see ShakePoints
    float randomness = 90;  // degrees a direction may stray from the reverse of the previous one
    bool fadeOut = true;    // later points are weaker, down to 1/points of the strength
    uint32_t seed = 0;
};

// The offset from the rest position. Same shape and seed, same path.
Vec3 ShakeOffset(const ShakeShape& shape, float u);

// A damped swing: +1 at the first turning point, then alternately −elasticity and +1,
// shrinking linearly; multiplied by the punch vector it gives the offset from the rest value.
float PunchFactor(float u, int points, float elasticity);

} // namespace engine
