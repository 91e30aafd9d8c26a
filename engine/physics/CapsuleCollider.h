// CapsuleCollider: a capsule of `radius` and total `height` (caps included) along one local
// axis, around `center`. The height scales with that axis, the radius with the larger of the
// other two. Authored direction: "X", "Y", "Z" or 0, 1, 2.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

template <>
struct FieldCodec<CapsuleDirection> {
    static void Load(CapsuleDirection& out, const nlohmann::json& j, LoadContext& ctx);
};

class CapsuleCollider : public Collider {
    HG_REFLECTED(CapsuleCollider);

public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

protected:
    btCollisionShape& BuildShape(const Vec3& scale) override;
    float Volume(const Vec3& scale) const override;

private:
    // Radius and total height at a world scale.
    void Scaled(const Vec3& scale, float& radius, float& height) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

} // namespace engine
