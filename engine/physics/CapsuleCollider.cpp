/*
 * Sizes a capsule for Bullet from a radius, a total height and an axis, and reads that axis from
 * authored data. The setters check and store a value, then ask Collider for a rebuild. BuildShape
 * and Volume both start from Scaled, so the shape and the mass share stay in step; a change to the
 * scaling rule belongs there.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Errors.h"
#include "engine/physics/ShapeStorage.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kMinRadius = 1e-4f;
}

void FieldCodec<CapsuleDirection>::Load(CapsuleDirection& out, const nlohmann::json& j,
                                        LoadContext& ctx) {
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v < 0 || v > 2)
            ctx.Fail("a capsule direction is 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(v));
        out = static_cast<CapsuleDirection>(v);
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "X" || s == "Y" || s == "Z") {
            // The letters are consecutive, as are the enum values: 'Z' - 'X' is 2, which is
            // CapsuleDirection::Z.
            out = static_cast<CapsuleDirection>(s[0] - 'X');
            return;
        }
        ctx.Fail("unknown capsule direction \"" + s + "\" (one of: X, Y, Z)");
    }
    ctx.Fail("expected a capsule direction (\"X\", \"Y\", \"Z\" or 0, 1, 2), got " + JsonKind(j));
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius))
        throw ArgumentOutOfRangeError("The radius of the CapsuleCollider on '" + entityName() +
                                      "' must be finite");
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height))
        throw ArgumentOutOfRangeError("The height of the CapsuleCollider on '" + entityName() +
                                      "' must be finite");
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    int axis = static_cast<int>(direction);
    if (axis < 0 || axis > 2)
        throw ArgumentOutOfRangeError("The direction of the CapsuleCollider on '" + entityName() +
                                      "' must be X, Y or Z");
    direction_ = direction;
    ShapeChanged();
}

// The modulo picks the two axes across the capsule. With direction Y, radius 0.5, height 2 and
// scale (2, 3, 1), across is max(1, 2) = 2, so the radius is 1 and the height 6. The scale must be
// absolute already, as the callers receive it.
void CapsuleCollider::Scaled(const Vec3& scale, float& radius, float& height) const {
    int axis = static_cast<int>(direction_);
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    radius = std::max(std::abs(radius_) * across, kMinRadius);
    height = std::abs(height_) * scale[axis];
}

btCollisionShape& CapsuleCollider::BuildShape(const Vec3& scale) {
    float radius, height;
    Scaled(scale, radius, height);
    // Bullet measures the straight part only, between the centres of the caps.
    float straight = std::max(height - 2.0f * radius, 0.0f);
    // Bullet has a separate capsule class for each axis, and the plain one runs along Y. When the
    // height is no more than twice the radius, straight is 0 and the shape is a sphere.
    switch (direction_) {
    case CapsuleDirection::X:
        return storage().Emplace<btCapsuleShapeX>(radius, straight);
    case CapsuleDirection::Z:
        return storage().Emplace<btCapsuleShapeZ>(radius, straight);
    case CapsuleDirection::Y:
        break;
    }
    return storage().Emplace<btCapsuleShape>(radius, straight);
}

// Cylinder plus one sphere for the two caps: radius 1 and height 6 give 4 pi + 4/3 pi, about 16.8.
float CapsuleCollider::Volume(const Vec3& scale) const {
    float radius, height;
    Scaled(scale, radius, height);
    float straight = std::max(height - 2.0f * radius, 0.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    return pi * radius * radius * straight + 4.0f / 3.0f * pi * radius * radius * radius;
}

} // namespace engine

HG_COMPONENT(engine::CapsuleCollider) {
    t.Base<engine::Collider>();
    t.Field("radius", &engine::CapsuleCollider::radius_);
    t.Field("height", &engine::CapsuleCollider::height_);
    t.Field("direction", &engine::CapsuleCollider::direction_);
}
