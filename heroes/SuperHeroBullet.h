// The launchable physics part of every hero: the gun and the claiming routine push the hero's
// body through it; it also carries the hero's colour and its attack component.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "heroes/BulletBase.h"

namespace My::Gameplay::Gun::Bullet {

class SuperHeroBullet : public BulletBase {
    HG_REFLECTED(SuperHeroBullet);

public:
    engine::Ref<engine::Rigidbody> rigidbodyComponent;
    // The hero's attack component, switched on and off by the gun.
    engine::Ref<engine::Component> attackClosetEnemy;
    float speed = 300.0f;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::AuthoredEvent OnChangeMaterial;

    // Pushes the body with `speed` along its own forward axis.
    void Launch() override;
    void Launch(const engine::Vec3& pos) override;
    void Launch(engine::Entity& target) override;
    void Launch(Characters::Enemy::Enemy& enemy) override;
    // Logs the force, then pushes the body with it along its own forward axis during the next
    // physics step (speed gained = force × step ÷ mass).
    void Launch(float force);
    void ChangeMaterial(engine::Material* material) override;
    // Gravity on, nothing frozen.
    void Clear() override;

protected:
    void OnDisable() override;
};

} // namespace My::Gameplay::Gun::Bullet
