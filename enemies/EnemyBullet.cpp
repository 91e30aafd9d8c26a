/*
 * Carries a pooled bullet through one flight: a Launch overload records what to face and starts
 * the jump tween, which calls FaceTarget as it moves and Landed at its end. Landing raises OnHit
 * and starts the delayed return to the pool. Gate damage is separate from landing and comes from
 * trigger contacts. While enabled, the bullet also listens for the restart, which cuts the flight
 * short.
 */
#include "enemies/EnemyBullet.h"

#include "enemies/Enemy.h"
#include "enemies/GateHealth.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "heroes/BulletPooing_SO.h"

using My::Characters::Enemy::EnemyBullet;

HG_COMPONENT(My::Characters::Enemy::EnemyBullet) {
    t.Base<My::Gameplay::Gun::Bullet::BulletBase>();
    t.Field("duration", &EnemyBullet::duration);
    t.Field("height", &EnemyBullet::height);
    t.Field("damage", &EnemyBullet::damage);
    t.Field("onHitCompleteInvokeDelat", &EnemyBullet::onHitCompleteInvokeDelat);
    t.Field("OnHit", &EnemyBullet::OnHit);
    t.Field("OnHitComplete", &EnemyBullet::OnHitComplete);
    t.Field("bulletPooing", &EnemyBullet::bulletPooing);
    t.Field("OnRestart", &EnemyBullet::OnRestart);
}

namespace My::Characters::Enemy {

// Paired with OnDisable, so a bullet lying disabled in its pool does not answer the restart.
void EnemyBullet::OnEnable() {
    if (OnRestart) OnRestart->AddListener<&EnemyBullet::ReturnImmediately>(this);
}

void EnemyBullet::OnDisable() {
    if (OnRestart) OnRestart->RemoveListener<&EnemyBullet::ReturnImmediately>(this);
}

void EnemyBullet::Launch() {
    throw engine::NotImplementedError(entityName() + " Lauch()");
}

void EnemyBullet::Launch(const engine::Vec3& pos) {
    // A reused bullet may still hold the target of its last flight and would turn towards it.
    facing_.Reset();
    Jump(pos);
}

void EnemyBullet::Launch(engine::Entity& target) {
    facing_ = target;
    // The position is read once, so the arc does not follow a moving target; only the facing does.
    Jump(target.transform().position());
}

void EnemyBullet::Launch(Enemy& enemy) {
    Launch(enemy.entity());
}

void EnemyBullet::ChangeMaterial(engine::Material* material) {
    (void)material;
    throw engine::NotImplementedError("");
}

void EnemyBullet::Jump(const engine::Vec3& to) {
    engine::Tweens::Jump(transform(), to, height, 1, duration)
        .OnUpdate<&EnemyBullet::FaceTarget>(this)
        .OnComplete<&EnemyBullet::Landed>(this);
}

void EnemyBullet::FaceTarget() {
    // A target destroyed in flight leaves the bullet with its last rotation.
    if (engine::Entity* e = facing_.Get()) transform().LookAt(e->transform().position());
}

void EnemyBullet::Landed() {
    OnHit.Invoke();
    StartRoutine(ReturnAfterLanding());
}

engine::Routine EnemyBullet::ReturnAfterLanding() {
    co_await engine::WaitForSecondsRealtime(onHitCompleteInvokeDelat);
    // Listeners run while the bullet is still out of the pool.
    OnHitComplete.Invoke();
    bulletPooing->PutIn(*this);
    engine::Tweens::Kill(transform());
}

void EnemyBullet::ReturnImmediately() {
    // The jump ends first, or it would go on moving a bullet that is already back in the pool.
    engine::Tweens::Kill(transform());
    bulletPooing->PutIn(*this);
}

void EnemyBullet::OnTriggerEnter(engine::Collider& other) {
    // Looks only at the touched collider's own entity, and the flight goes on after a hit.
    auto* gate = other.entity().GetComponent<GateHealth>();
    if (!gate) return;
    gate->TakeDamage(damage);
    // This is the gate's event, not the bullet's own OnHit; its listeners run after the damage is
    // dealt.
    gate->OnHit.Invoke();
}

} // namespace My::Characters::Enemy
