// Internal to engine/physics: conversions between glm and Bullet maths (same axes and
// handedness, so plain copies) and the tags our Bullet objects carry.
#pragma once

#include "engine/core/Math.h"

#include <LinearMath/btTransform.h>

#include <cmath>

class btCollisionObject;

namespace engine {

class Collider;

namespace bridge {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bits of btCollisionObject::getUserIndex(). The owner id (getUserIndex2) is the object slot
// of the Rigidbody an object belongs to, or of the entity of a collider without a body: the
// parts of one owner never meet each other.
enum ObjectFlag : int {
    kDynamic = 1,
    kKinematic = 2,
    kStatic = 4,
    kTrigger = 8,
};

// The collider behind a shape of `object`: `child` is the compound child index, if any.
Collider* ColliderOf(const btCollisionObject& object, int child);

} // namespace bridge
} // namespace engine
