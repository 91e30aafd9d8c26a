// A hero's shot: chases the enemy on an arc, comes back to its pool after a hit or when it
// reaches the enemy's exact position; a hit ends its homing.
#pragma once

#include "heroes/ChasingBullet.h"

namespace My::Gameplay::Gun::Bullet {

class CannonBullet : public ChasingBullet {
protected:
    bool ReturnsOnArrival() const override { return true; }
    bool ClearsTargetOnHit() const override { return true; }
};

} // namespace My::Gameplay::Gun::Bullet
