// An enemy: walks its navigation agent to its target at the gate, then shoots at it, through a
// small state machine whose current state it steps every frame. While the second chance is open
// (the losing window's pause flag) it stands still instead.
#pragma once

#include "enemies/IEnemyState.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Material;
class NavMeshAgent;
class Rigidbody;
} // namespace engine

namespace My::Scriptables::Pooling {
class EnemyPooling_SO;
}

namespace My::Characters::Enemy {

class EnemyHealthBase;
class EnemyTarget;

struct EnemyStates {
    engine::Ref<IEnemyState> going;
    engine::Ref<IEnemyState> attacking;
};

class Enemy : public engine::Component {
    HG_REFLECTED(Enemy);

public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Rigidbody> rigidbodyComponent;
    EnemyStates enemyStates;
    float attackRange = 0;
    engine::Ref<IEnemyState> enemyState;
    engine::Ref<EnemyTarget> currentTarget;
    engine::Ref<EnemyHealthBase> health;

    static bool IsPaused();

    // Disables the current state; with a state given, it becomes current and starts. With none,
    // the old state stays recorded (disabled).
    void ChangeState(IEnemyState* state);
    void Stop();
    // Walks on towards the current target at `speed`, if stopped. `target` is not used.
    void UnStop(engine::Entity* target, float speed);
    void SetPosition(const engine::Vec3& pos);
    engine::Vec3 GetVelocity() const;
    void Die();
    // Not implemented; throws.
    void ChangeMaterial(engine::Material* material);
    void Dispose() {}

    // The pool that made this enemy, the only one that takes it back.
    const engine::Ref<Scriptables::Pooling::EnemyPooling_SO>& homePool() const { return homePool_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDisable() override;

private:
    // While paused the body is made kinematic, and freed again, still, when the pause ends.
    void HoldBody();
    void ReleaseBody();
    friend class Scriptables::Pooling::EnemyPooling_SO;
    engine::Ref<Scriptables::Pooling::EnemyPooling_SO> homePool_;
    bool held_ = false;
};

} // namespace My::Characters::Enemy
