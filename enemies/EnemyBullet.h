// The enemies' shot: one jump arc to where its target stood at launch, facing the target on the
// way. Every touch of a gate collider on the way deals its damage; it lands, and a while later
// goes back to its pool. The level's restart sends it back at once.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GlobalEvent.h"
#include "heroes/BulletBase.h"

namespace My::Scriptables::Pooling {
class BulletPooing_SO;
}

namespace My::Characters::Enemy {

class EnemyBullet : public Gameplay::Gun::Bullet::BulletBase {
    HG_REFLECTED(EnemyBullet);

public:
    float duration = 0;
    float height = 0;
    float damage = 30.0f;
    float onHitCompleteInvokeDelat = 0;
    // Raised on landing.
    engine::AuthoredEvent OnHit;
    // Raised just before the bullet goes back to its pool.
    engine::AuthoredEvent OnHitComplete;
    engine::Ref<Scriptables::Pooling::BulletPooing_SO> bulletPooing;
    engine::Ref<Scriptables::Event::GlobalEvent> OnRestart;

    void Launch() override;
    void Launch(const engine::Vec3& pos) override;
    void Launch(engine::Entity& target) override;
    void Launch(Enemy& enemy) override;
    void ChangeMaterial(engine::Material* material) override;
    void Clear() override {}

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Jump(const engine::Vec3& to);
    void FaceTarget();
    void Landed();
    engine::Routine ReturnAfterLanding();
    void ReturnImmediately();

    engine::Ref<engine::Entity> facing_;
};

} // namespace My::Characters::Enemy
