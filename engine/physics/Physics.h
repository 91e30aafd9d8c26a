// Physics: scene queries and settings of the current world's simulation, for game code.
// The default layer mask skips the ignore-raycast layer; triggers are hit only when asked.
#pragma once

#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>

namespace engine {

class Physics {
public:
    static constexpr uint32_t kDefaultMask = Layers::kDefaultRaycastMask;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // True when the segment from `from` to `to` hits a collider; `hit` gets the first one.
    static bool Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit,
                         uint32_t layerMask = kDefaultMask,
                         QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Linecast(const Vec3& from, const Vec3& to, uint32_t layerMask = kDefaultMask,
                         QueryTriggers triggers = QueryTriggers::Ignore);

    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultMask,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultMask,
                        QueryTriggers triggers = QueryTriggers::Ignore);

    static Vec3 gravity();
    static void SetGravity(const Vec3& gravity);
};

} // namespace engine
