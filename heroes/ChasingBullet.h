// The shared behaviour of the heroes' shots: a bullet that chases an enemy on an arc (or homes
// in on an entity, or jumps to a point), damages every enemy it touches and goes back to its
// pool a short while after a hit. The kinds differ only in the hooks below.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "framework/GlobalEvent.h"
#include "heroes/BulletBase.h"

namespace My::Scriptables::Pooling {
class BulletPooing_SO;
}

namespace My::Gameplay::Gun::Bullet {

class ChasingBullet : public BulletBase {
    HG_REFLECTED(ChasingBullet);

public:
    float duration = 0;
    float height = 0;
    float damage = 30.0f;
    float onHitCompleteInvokeDelat = 0;
    engine::AuthoredEvent OnHit;
    engine::AuthoredEvent OnHitComplete;
    engine::Ref<Scriptables::Pooling::BulletPooing_SO> bulletPooing;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<Scriptables::Event::GlobalEvent> OnRestart;
    engine::Ref<engine::Entity> target;

    // Not a way to fire this kind: throws.
    void Launch() override;
    void Launch(const engine::Vec3& pos) override;
    void Launch(engine::Entity& target) override;
    void Launch(Characters::Enemy::Enemy& enemy) override;
    void ChangeMaterial(engine::Material* material) override;
    void Clear() override {}

    // Raises OnHit and goes back to the pool `onHitCompleteInvokeDelat` seconds later.
    virtual void PutBack();
    // Back to the pool now, its tweens stopped. A bullet already in its pool stays there once.
    void PutBackImmediately();

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    // Whether a chase that reaches the enemy's exact position sends the bullet back.
    virtual bool ReturnsOnArrival() const = 0;
    // Whether a hit ends the homing on `target`.
    virtual bool ClearsTargetOnHit() const = 0;

private:
    engine::Routine Jump(engine::Ref<Characters::Enemy::Enemy> enemy);
    engine::Routine PutBackCor();
};

} // namespace My::Gameplay::Gun::Bullet
