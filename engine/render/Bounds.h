// An axis-aligned box given by its centre and half-size.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    // Expects min <= max on each axis; swapped corners give negative extents, and Contains then
    // fails.
    static Bounds MinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    // A default box already holds the origin: adding (2, 4, 0) gives centre (1, 2, 0) and extents
    // (1, 2, 0).
    void Encapsulate(const Vec3& p) { *this = MinMax(glm::min(min(), p), glm::max(max(), p)); }
    // Points on the faces count as inside.
    bool Contains(const Vec3& p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y &&
               p.z <= hi.z;
    }
    bool operator==(const Bounds&) const = default;
};

} // namespace engine
