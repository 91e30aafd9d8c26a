// What both hero attacks share: while switched on, a routine that fires at the closest live
// enemy in range every `interval` real seconds; switching off (or the level's losing event)
// stops it and the hero's turn.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GlobalEvent.h"

namespace My::Characters::Enemy {
class Enemy;
}
namespace My::Gameplay::Gun::Bullet {
class SuperHeroBullet;
}
namespace My::Scriptables::Container {
class ActiveEnemiesContainer_SO;
}
namespace My::Scriptables::Pooling {
class BulletPooing_SO;
}

namespace My::Characters::Hero::States {

class HeroAttack : public engine::Component {
    HG_REFLECTED(HeroAttack);

public:
    static constexpr float kTurnSeconds = 0.5f;

    // Raised whenever any hero fires a bullet.
    static engine::Static<engine::Event<>> OnAnyFire;

    // Only enemies strictly nearer than this are attacked.
    float minDistanceToAttack = 0;
    float interval = 0;
    engine::Ref<Scriptables::Container::ActiveEnemiesContainer_SO> enemyContainer;
    // The enemy chosen for the last shot.
    engine::Ref<Enemy::Enemy> currentTarget;
    // Whose mesh colours the bullets.
    engine::Ref<Gameplay::Gun::Bullet::SuperHeroBullet> superHeroBullet;
    engine::Ref<Scriptables::Event::GlobalEvent> onLoose;

    // The disable step: ends the attack routine and the turn. Also the listener of `onLoose`,
    // which stops the attack while the component stays switched on.
    void StopAttacking();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual engine::Routine Shoot() = 0;
    // Turns the hero toward the target, then sends a bullet of `pool` from `muzzle` at it.
    void Fire(Enemy::Enemy& target, Scriptables::Pooling::BulletPooing_SO& pool,
              const engine::Entity& muzzle);
};

} // namespace My::Characters::Hero::States
