// BoxCollider: a box of `size` around `center`, scaled with its entity.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    HG_REFLECTED(BoxCollider);

public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

protected:
    btCollisionShape& BuildShape(const Vec3& scale) override;
    float Volume(const Vec3& scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

} // namespace engine
