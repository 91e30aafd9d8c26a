// A hero's attack from one muzzle with one bullet pool. Holds fire while the second chance
// is open.
#pragma once

#include "heroes/HeroAttack.h"

namespace My::Characters::Hero::States {

class AttackClosestEnemy : public HeroAttack {
    HG_REFLECTED(AttackClosestEnemy);

public:
    engine::Ref<Scriptables::Pooling::BulletPooing_SO> bulletPooing;
    // The muzzle; distances are measured from it.
    engine::Ref<engine::Entity> shootPosition;

protected:
    engine::Routine Shoot() override;
};

} // namespace My::Characters::Hero::States
