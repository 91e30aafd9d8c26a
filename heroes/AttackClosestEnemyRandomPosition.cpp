/*
 * Fires one shot per interval from a randomly drawn pair of muzzle and pool. The base class starts
 * and stops the routine; the routine picks the target and the pair, then leaves the turn, the
 * pooled bullet and the launch to Fire.
 */
#include "heroes/AttackClosestEnemyRandomPosition.h"

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "heroes/BulletPooing_SO.h"
#include "heroes/SuperHeroBullet.h"

using My::Characters::Hero::States::AttackClosestEnemyRandomPosition;
using My::Characters::Hero::States::PositionAndBullet;

HG_RECORD(My::Characters::Hero::States::PositionAndBullet) {
    t.Field("position", &PositionAndBullet::position);
    t.Field("bullet", &PositionAndBullet::bullet);
}

HG_COMPONENT(My::Characters::Hero::States::AttackClosestEnemyRandomPosition) {
    t.Base<My::Characters::Hero::States::HeroAttack>();
    t.Field("positionAndBullets", &AttackClosestEnemyRandomPosition::positionAndBullets);
}

namespace My::Characters::Hero::States {

void AttackClosestEnemyRandomPosition::OnCreate() {
    HeroAttack::OnCreate();
    if (!superHeroBullet) superHeroBullet = GetComponent<Gameplay::Gun::Bullet::SuperHeroBullet>();
}

engine::Routine AttackClosestEnemyRandomPosition::Shoot() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(interval);
        // Searched after the wait, so the shot goes to the enemy that is closest now and not to
        // one found an interval ago.
        currentTarget = enemyContainer->FindClosest(transform().position(), minDistanceToAttack);
        Enemy::Enemy* target = currentTarget.Get();
        if (!target || !enabled()) continue;
        const int count = static_cast<int>(positionAndBullets.size());
        if (count == 0)
            throw engine::IndexOutOfRangeError(entityName() +
                                               " has no muzzle and bullet pool to fire from");
        // The index relies on Range leaving out its upper bound: three pairs must give 0, 1 or 2.
        // An empty list has no valid index, hence the throw above.
        const PositionAndBullet& e =
            positionAndBullets[static_cast<size_t>(engine::Random::Range(0, count))];
        Fire(*target, *e.bullet, *e.position);
    }
}

} // namespace My::Characters::Hero::States
