// A hero's attack from several muzzles, each with its own bullet pool, one picked at random for
// every shot. Distances are measured from the hero; it keeps firing during the second chance.
#pragma once

#include "heroes/HeroAttack.h"
#include "heroes/PositionAndBullet.h"

#include <vector>

namespace My::Characters::Hero::States {

class AttackClosestEnemyRandomPosition : public HeroAttack {
    HG_REFLECTED(AttackClosestEnemyRandomPosition);

public:
    // At least one pair.
    std::vector<PositionAndBullet> positionAndBullets;

protected:
    void OnCreate() override;
    engine::Routine Shoot() override;
};

} // namespace My::Characters::Hero::States
