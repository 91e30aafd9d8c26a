#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // Each plane is the fourth row of the matrix plus or minus one of the other three.
    const Vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                         {m[0][1], m[1][1], m[2][1], m[3][1]},
                         {m[0][2], m[1][2], m[2][2], m[3][2]},
                         {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = row[3] + row[i];
        planes_[2 * i + 1] = row[3] - row[i];
    }
    for (Vec4& p : planes_) {
        const float length = glm::length(Vec3(p));
        if (length > 1e-12f) p /= length;
    }
}

bool Frustum::Intersects(const Vec3& center, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
}

} // namespace engine
