// Maths types and the rotation conventions of the engine (x right, y up, z forward; a positive
// turn about y takes +z toward +x). Euler angles are degrees, applied z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);
// The rotation whose forward axis points along `direction` (identity for a zero direction).
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);
inline Quat IdentityQuat() {
    return Quat(1, 0, 0, 0);
}

} // namespace engine
