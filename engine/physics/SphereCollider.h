// SphereCollider: a sphere of `radius` around `center`; the radius scales with the largest
// axis of its entity's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    HG_REFLECTED(SphereCollider);

public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    btCollisionShape& BuildShape(const Vec3& scale) override;
    float Volume(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
