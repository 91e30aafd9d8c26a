// The shooting state: every `delatBetweenDamages` seconds an enemy bullet flies at the target,
// while the target has a health and stands within 3 units of the muzzle; otherwise the enemy
// walks again. Nothing is fired while the second chance is open.
#pragma once

#include "enemies/IEnemyState.h"
#include "enemies/IHealthBase.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace My::Scriptables::Pooling {
class BulletPooing_SO;
}

namespace My::Characters::Enemy {

class Enemy;

class EnemyAttackingState : public IEnemyState {
public:
    static constexpr float kShootingRange = 3.0f;

    engine::Ref<Enemy> enemy;
    engine::Ref<IHealthBase> target;
    float delatBetweenDamages = 0.1f;
    float damage = 0.1f; // the bullet carries the damage
    engine::Ref<Scriptables::Pooling::BulletPooing_SO> bulletPooing;
    engine::Ref<engine::Entity> shootPos;

    void Enable() override;
    void Init() override;
    void Do() override {}
    void Disable() override;
    void Clear() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine Attack();
    void Shoot();
};

} // namespace My::Characters::Enemy
