/*
 * Turns a box size into a Bullet box shape and a volume, ignoring the sign of the size. SetSize
 * stores the value and leaves the rebuild to Collider.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Errors.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ShapeStorage.h"

namespace engine {

namespace {
constexpr float kMinExtent = 1e-4f; // a collider scaled to nothing keeps a sliver of a shape
}

void BoxCollider::SetSize(const Vec3& size) {
    if (!bridge::Finite(size))
        throw ArgumentOutOfRangeError("The size of the BoxCollider on '" + entityName() +
                                      "' must be finite");
    size_ = size;
    ShapeChanged();
}

btCollisionShape& BoxCollider::BuildShape(const Vec3& scale) {
    // Bullet takes half extents: size (2, -4, 0) at scale 1 gives (1, 2, 0.0001).
    Vec3 half = glm::max(0.5f * glm::abs(size_) * scale, Vec3(kMinExtent));
    return storage().Emplace<btBoxShape>(bridge::ToBt(half));
}

// Unlike the shape, the volume has no minimum, so a flat box yields 0.
float BoxCollider::Volume(const Vec3& scale) const {
    Vec3 s = glm::abs(size_) * scale;
    return s.x * s.y * s.z;
}

} // namespace engine

HG_COMPONENT(engine::BoxCollider) {
    t.Base<engine::Collider>();
    t.Field("size", &engine::BoxCollider::size_);
}
