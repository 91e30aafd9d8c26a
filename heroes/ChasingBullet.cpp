/*
 * Moves a pooled bullet in one of three ways: a single tweened jump to a point, a routine that
 * keeps re-aiming tweens at an enemy, or per-frame homing on target. Touching an entity with enemy
 * health deals damage and starts the return: OnHit, a delay, OnHitComplete, then the pool. The
 * restart event goes straight to the pool, without the delay or either hit event.
 */
#include "heroes/ChasingBullet.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyHealthBase.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "heroes/BulletPooing_SO.h"

#include <algorithm>

using My::Gameplay::Gun::Bullet::ChasingBullet;

HG_ABSTRACT(My::Gameplay::Gun::Bullet::ChasingBullet) {
    t.Base<My::Gameplay::Gun::Bullet::BulletBase>();
    t.Field("duration", &ChasingBullet::duration);
    t.Field("height", &ChasingBullet::height);
    t.Field("damage", &ChasingBullet::damage);
    t.Field("onHitCompleteInvokeDelat", &ChasingBullet::onHitCompleteInvokeDelat);
    t.Field("OnHit", &ChasingBullet::OnHit);
    t.Field("OnHitComplete", &ChasingBullet::OnHitComplete);
    t.Field("bulletPooing", &ChasingBullet::bulletPooing);
    t.Field("meshRenderer", &ChasingBullet::meshRenderer);
    t.Field("OnRestart", &ChasingBullet::OnRestart);
    t.Field("target", &ChasingBullet::target);
    t.Method("PutBack", &ChasingBullet::PutBack);
    t.Method("PutBackImmediately", &ChasingBullet::PutBackImmediately);
}

namespace My::Gameplay::Gun::Bullet {

void ChasingBullet::OnCreate() {
    // Subscribed once for the bullet's whole life, not for each launch, so OnDestroy has to undo
    // it.
    if (OnRestart) OnRestart->AddListener<&ChasingBullet::PutBackImmediately>(this);
}

void ChasingBullet::OnDestroy() {
    if (OnRestart) OnRestart->RemoveListener<&ChasingBullet::PutBackImmediately>(this);
}

void ChasingBullet::Launch() {
    throw engine::NotImplementedError(entityName() + " Lauch()");
}

void ChasingBullet::Launch(const engine::Vec3& pos) {
    engine::Tweens::Jump(transform(), pos, height, 1, duration)
        .OnComplete<&ChasingBullet::PutBack>(this);
}

void ChasingBullet::Launch(engine::Entity& sentTarget) {
    // Only stores the target; OnUpdate does the moving from the next update on.
    target = sentTarget;
}

void ChasingBullet::Launch(Characters::Enemy::Enemy& enemy) {
    StartRoutine(Jump(engine::Ref<Characters::Enemy::Enemy>(enemy)));
}

engine::Routine ChasingBullet::Jump(engine::Ref<Characters::Enemy::Enemy> enemy) {
    engine::Transform& self = transform();
    auto measure = [&] { return glm::distance(self.position(), enemy->transform().position()); };
    float distance = measure();
    while (distance > 0) {
        // Measured before the wait, so the height below uses the distance from the start of the
        // step. A result of zero still gets one last round of tweens before the loop ends.
        distance = measure();
        co_await engine::WaitForSecondsRealtime(0.01f);
        const engine::Vec3 goal = enemy->transform().position();
        engine::Tweens::MoveX(self, goal.x, duration);
        engine::Tweens::MoveZ(self, goal.z, duration);
        // The height aimed for is half the remaining distance, which makes the arc: 8 units away
        // it heads for y = 4, at 2 units for y = 1.
        engine::Tweens::MoveY(self, distance * 0.5f, duration);
        self.LookAt(goal);
    }
    if (ReturnsOnArrival()) PutBack();
}

void ChasingBullet::OnUpdate() {
    engine::Entity* goal = target.Get();
    if (!goal) return;
    const engine::Vec3 p = transform().position();
    const engine::Vec3 aim = goal->transform().position();
    // Here duration acts as a rate, not as seconds: a value of 2 with a frame of 0.02 s covers
    // 0.04 of the way. The clamp keeps a long frame from overshooting.
    const float k = std::clamp(duration * engine::Time::deltaTime(), 0.0f, 1.0f);
    const engine::Vec3 to(aim.x, glm::distance(p, aim), p.z);
    transform().SetPosition(p + (to - p) * k);
    transform().LookAt(aim);
}

void ChasingBullet::ChangeMaterial(engine::Material* material) {
    if (meshRenderer) meshRenderer->SetSharedMaterial(material);
}

void ChasingBullet::OnTriggerEnter(engine::Collider& other) {
    auto* health = other.entity().GetComponent<Characters::Enemy::EnemyHealthBase>();
    if (!health) return;
    health->TakeDamage(damage);
    if (ClearsTargetOnHit()) target.Reset();
    // The bullet stays active during the delay, so it can still touch and damage other enemies,
    // each touch calling PutBack again.
    PutBack();
}

void ChasingBullet::PutBack() {
    OnHit.Invoke();
    StartRoutine(PutBackCor());
}

engine::Routine ChasingBullet::PutBackCor() {
    co_await engine::WaitForSecondsRealtime(onHitCompleteInvokeDelat);
    OnHitComplete.Invoke();
    PutBackImmediately();
}

void ChasingBullet::PutBackImmediately() {
    // A restart reaches pooled bullets too; queueing one twice would hand it out twice.
    if (!entity().activeSelf()) return;
    // PutIn deactivates the bullet, which is what makes a repeated call stop at the check above.
    // The tweens are killed so that a running jump does not go on moving a pooled bullet.
    bulletPooing->PutIn(*this);
    engine::Tweens::Kill(transform());
}

} // namespace My::Gameplay::Gun::Bullet
