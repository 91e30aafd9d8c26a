/*
 * Supplies the Bullet shape and the volume of a sphere collider. Both take their radius from
 * ScaledRadius, so they agree for the same scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Errors.h"
#include "engine/physics/ShapeStorage.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kMinRadius = 1e-4f;

// Radius -0.5 with scale (1, 3, 2) gives 0.5 × 3 = 1.5; a zero radius is raised to kMinRadius, so
// the result is never zero.
float ScaledRadius(float radius, const Vec3& scale) {
    return std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), kMinRadius);
}
} // namespace

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius))
        throw ArgumentOutOfRangeError("The radius of the SphereCollider on '" + entityName() +
                                      "' must be finite");
    radius_ = radius;
    ShapeChanged();
}

btCollisionShape& SphereCollider::BuildShape(const Vec3& scale) {
    return storage().Emplace<btSphereShape>(ScaledRadius(radius_, scale));
}

float SphereCollider::Volume(const Vec3& scale) const {
    float r = ScaledRadius(radius_, scale);
    return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

} // namespace engine

HG_COMPONENT(engine::SphereCollider) {
    t.Base<engine::Collider>();
    t.Field("radius", &engine::SphereCollider::radius_);
}
