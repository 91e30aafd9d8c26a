// Frustum: the six planes of a view-projection's clip volume, in world space, for telling which
// spheres a camera cannot see at all.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Frustum {
public:
    // From the matrix taking world space to clip space (OpenGL's -w..w depth).
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside one of the planes.
    bool Intersects(const Vec3& center, float radius) const;

private:
    Vec4 planes_[6]; // xyz: inward normal (unit), w: offset
};

} // namespace engine
