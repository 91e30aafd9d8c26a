/*
 * Shoots at the nearest enemy in range, once per interval. Shoot is an endless routine that picks
 * its target afresh each round, measuring from the muzzle, and passes it to Fire with the bullet
 * pool.
 */
#include "heroes/AttackClosestEnemy.h"

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "engine/core/Entity.h"
#include "heroes/BulletPooing_SO.h"
#include "ui/windows/LosingWindow.h"

using My::Characters::Hero::States::AttackClosestEnemy;

HG_COMPONENT(My::Characters::Hero::States::AttackClosestEnemy) {
    t.Base<My::Characters::Hero::States::HeroAttack>();
    t.Field("bulletPooing", &AttackClosestEnemy::bulletPooing);
    t.Field("shootPosition", &AttackClosestEnemy::shootPosition);
}

namespace My::Characters::Hero::States {

engine::Routine AttackClosestEnemy::Shoot() {
    for (;;) {
        // Waiting at the top means each continue below passes through it again; otherwise a round
        // without a shot would spin without ever yielding.
        co_await engine::WaitForSecondsRealtime(interval);
        if (::UI::LosingWindow::FakeLost) continue;
        const engine::Entity& muzzle = *shootPosition;
        currentTarget =
            enemyContainer->FindClosest(muzzle.transform().position(), minDistanceToAttack);
        Enemy::Enemy* target = currentTarget.Get();
        // currentTarget is already updated here, to null when nobody is in range, even if no shot
        // follows.
        if (!target || !enabled()) continue;
        Fire(*target, *bulletPooing, muzzle);
    }
}

} // namespace My::Characters::Hero::States
