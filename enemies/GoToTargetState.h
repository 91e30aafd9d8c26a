// The walking state: the enemy's agent heads for its target; within attack range it stops and
// hands over to the shooting state. An enemy pushed back more than 5 units beyond where it began
// walking is killed.
#pragma once

#include "enemies/IEnemyState.h"
#include "engine/core/Ref.h"

namespace My::Characters::Enemy {

class Enemy;
class EnemyTarget;
class OffScreenMarker;

class GoToTargetState : public IEnemyState {
public:
    static constexpr float kWalkSpeed = 3.0f;
    static constexpr float kSlowestSpeed = 1.0f;
    static constexpr float kKnockBackMargin = 5.0f;
    static constexpr float kKnockBackDamage = 900.0f;

    engine::Ref<Enemy> enemy;
    engine::Ref<EnemyTarget> targetTransform;
    // The enemy's off-screen marker.
    engine::Ref<OffScreenMarker> target;
    float distFromTarget = 0;

    void Enable() override;
    void Init() override;
    void Do() override;
    void Disable() override;
    void Clear() override;

protected:
    void OnCreate() override;
};

} // namespace My::Characters::Enemy
