/*
 * Runs the shooting part of an enemy's state machine as a timed routine rather than through the
 * per-frame Do, which is empty. Enemy::ChangeState calls Enable and then Init, which looks up the
 * target's health and starts Attack. Attack calls Shoot after each wait, until Shoot finds no
 * target in range and hands control to the going state.
 */
#include "enemies/EnemyAttackingState.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/TypeRegistry.h"
#include "heroes/BulletPooing_SO.h"

using My::Characters::Enemy::EnemyAttackingState;

HG_COMPONENT(My::Characters::Enemy::EnemyAttackingState) {
    t.Base<My::Characters::Enemy::IEnemyState>();
    t.Field("enemy", &EnemyAttackingState::enemy);
    t.Field("delatBetweenDamages", &EnemyAttackingState::delatBetweenDamages);
    t.Field("damage", &EnemyAttackingState::damage);
    t.Field("bulletPooing", &EnemyAttackingState::bulletPooing);
    t.Field("shootPos", &EnemyAttackingState::shootPos);
}

namespace My::Characters::Enemy {

namespace {
// IHealthBase has no transform, so the place comes from the component that implements it; null
// when the target is gone or is no component.
const engine::Transform* PlaceOf(const engine::Ref<IHealthBase>& health) {
    auto* c = dynamic_cast<engine::Component*>(health.Get());
    return c ? &c->transform() : nullptr;
}
} // namespace

void EnemyAttackingState::OnCreate() {
    entity().SetActive(false);
}

void EnemyAttackingState::OnDestroy() {
    Clear();
}

void EnemyAttackingState::Enable() {
    entity().SetActive(true);
}

// Dropping the target here makes each Init look it up afresh.
void EnemyAttackingState::Disable() {
    entity().SetActive(false);
    StopAllRoutines();
    target.Reset();
}

void EnemyAttackingState::Clear() {
    target.Reset();
    enemy.Reset();
}

// Needs the entity active already, as Attack ends at once on an inactive one.
void EnemyAttackingState::Init() {
    target = enemy->currentTarget->GetComponent<IHealthBase>();
    StartRoutine(Attack());
}

engine::Routine EnemyAttackingState::Attack() {
    while (entity().activeInHierarchy()) {
        co_await engine::WaitForSecondsRealtime(delatBetweenDamages);
        // A pause skips the shot but keeps the routine going, so shooting resumes at the first
        // wait that ends after it.
        if (Enemy::IsPaused()) continue;
        Shoot();
    }
}

void EnemyAttackingState::Shoot() {
    Enemy& owner = *enemy;
    const engine::Transform* aim = PlaceOf(target);
    // Measured from this state's own position, even when shootPos is set; at exactly 3 units it no
    // longer shoots.
    if (owner.currentTarget && aim &&
        glm::distance(aim->position(), transform().position()) < kShootingRange) {
        const engine::Vec3 muzzle =
            shootPos ? shootPos->transform().position() : transform().position();
        auto& bullet = bulletPooing->PutOff(muzzle, transform().rotation());
        bullet.Launch(owner.currentTarget->entity());
        return;
    }
    // This disables the state that is running, stopping Attack too, so nothing may follow it.
    owner.ChangeState(owner.enemyStates.going.Get());
}

} // namespace My::Characters::Enemy
