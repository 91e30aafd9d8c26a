/*
 * Converts Euler degrees to quaternions and back, and builds look rotations. EulerFromQuat inverts
 * the y, x, z product formed in QuatFromEuler, so the two must change together.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, kRight);
    Quat qy = glm::angleAxis(r.y, kUp);
    Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 or -90 degrees, y and z turn about the same axis, so y takes the
        // whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    float len = glm::length(direction);
    if (len < 1e-6f) return IdentityQuat();
    Vec3 f = direction / len;
    Vec3 u = up;
    // An up nearly parallel to f would make the cross product almost zero; looking straight up
    // (f.y = 1) uses kForward instead.
    if (std::abs(glm::dot(glm::normalize(u), f)) > 0.9999f)
        u = std::abs(f.y) < 0.9f ? kUp : kForward;
    Vec3 r = glm::normalize(glm::cross(u, f));
    Vec3 nu = glm::cross(f, r);
    glm::mat3 m(r, nu, f);
    return glm::normalize(glm::quat_cast(m));
}

} // namespace engine
