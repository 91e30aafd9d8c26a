// A hero's spinning shot: a cannon bullet that only stops its chase on reaching the enemy's
// exact position, keeps homing after a hit, and straightens itself when it starts returning.
#pragma once

#include "heroes/ChasingBullet.h"

namespace My::Gameplay::Gun::Bullet {

class RotatingBullet : public ChasingBullet {
    HG_REFLECTED(RotatingBullet);

public:
    engine::Ref<engine::Entity> rotateThis;

    void PutBack() override;

protected:
    bool ReturnsOnArrival() const override { return false; }
    bool ClearsTargetOnHit() const override { return false; }
};

} // namespace My::Gameplay::Gun::Bullet
