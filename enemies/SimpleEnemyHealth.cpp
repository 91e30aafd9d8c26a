/*
 * Carries an enemy from refill to death. OnEnable refills it, TakeDamage lowers the health and
 * starts the death within the same call, and Die passes the enemy to enemyDieEvent after the
 * delay. isAlive_ guards the path, so hits during the death sequence change nothing.
 */
#include "enemies/SimpleEnemyHealth.h"

#include "enemies/Enemy.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "framework/DoWithDelay.h"
#include "framework/GeneralExtentions.h"

using My::Characters::Enemy::DieEffect;
using My::Characters::Enemy::SimpleEnemyHealth;

HG_RECORD(My::Characters::Enemy::DieEffect) {
    t.Field("mesh", &DieEffect::mesh);
    t.Field("effect", &DieEffect::effect);
}

HG_COMPONENT(My::Characters::Enemy::SimpleEnemyHealth) {
    t.Base<My::Characters::Enemy::EnemyHealthBase>();
    t.Field("enemy", &SimpleEnemyHealth::enemy);
    t.Field("health", &SimpleEnemyHealth::health_);
    t.Field("maxHealth", &SimpleEnemyHealth::maxHealth);
    t.Field("enemyDieEvent", &SimpleEnemyHealth::enemyDieEvent);
    t.Field("dieEffects", &SimpleEnemyHealth::dieEffects);
    t.Field("OnHit", &SimpleEnemyHealth::OnHit);
}

namespace My::Characters::Enemy {

engine::Static<engine::Event<>> SimpleEnemyHealth::OnDie;
engine::Static<engine::Event<>> SimpleEnemyHealth::OnAnyHit;

void SimpleEnemyHealth::OnCreate() {
    GeneralExtentions::SetIfNull(*this, enemyDieEvent,
                                 Scriptables::Event::AnEnemyDieEvent::instance);
    GeneralExtentions::SetIfNull(*this, enemy, engine::Ref<Enemy>(GetComponent<Enemy>()));
}

void SimpleEnemyHealth::OnEnable() {
    Clear();
    // Taken back by a restart during its death, the enemy kept the death effect on: handed out
    // again, it must not walk and shoot without a body.
    if (const engine::Entity* body = dieEffects.mesh.Get(); body && !body->activeSelf())
        dieEffects.UnDoEffect();
}

void SimpleEnemyHealth::Clear() {
    // maxHealth is the value that counts in play; left at 0, the first hit of any positive damage
    // kills.
    health_ = maxHealth;
    isAlive_ = true;
}

void SimpleEnemyHealth::TakeDamage(float damage) {
    if (!isAlive_) return;
    health_ -= damage;
    OnHit.Invoke();
    OnAnyHit.Invoke();
    // From 10 health, a hit of 9 leaves 1 and the enemy lives; a hit of 9.5 leaves 0.5 and it
    // dies.
    if (health_ >= 1.0f) return;

    Enemy& owner = *enemy;
    // Makes the enemy's own position its goal, through the call that GoToTargetState uses to send
    // it walking.
    owner.SetPosition(owner.transform().position());
    owner.ChangeState(nullptr);
    // Cleared before OnDie is raised, so a listener that asks already finds the enemy dead.
    isAlive_ = false;
    dieEffects.DoEffect();
    OnDie.Invoke();
    StartRoutine(DoWithDelay(
        *this, [this] { dieEffects.UnDoEffect(); }, kDeathSequenceSeconds));
    StartRoutine(DoWithDelay(
        *this, [this] { Die(); }, kDeathSequenceSeconds));
}

void SimpleEnemyHealth::Die() {
    enemyDieEvent->onEnemyDie.Invoke(*enemy);
}

} // namespace My::Characters::Enemy
