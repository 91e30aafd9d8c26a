/*
 * Walks an enemy to its target. Init settles on a target, sends the agent off and records the
 * starting distance; Do then measures against that distance, deals the knock-back damage, and
 * hands over to the attacking state once in range. Disable forgets the target through Clear, so Do
 * skips both checks until Init has found one again.
 */
#include "enemies/GoToTargetState.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemyTarget.h"
#include "enemies/OffScreenMarker.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/GeneralExtentions.h"

using My::Characters::Enemy::GoToTargetState;

HG_COMPONENT(My::Characters::Enemy::GoToTargetState) {
    t.Base<My::Characters::Enemy::IEnemyState>();
    t.Field("enemy", &GoToTargetState::enemy);
    t.Field("target", &GoToTargetState::target);
}

namespace My::Characters::Enemy {

void GoToTargetState::OnCreate() {
    GeneralExtentions::SetIfNull(*this, enemy,
                                 engine::Ref<Enemy>(entity().GetComponentInParent<Enemy>()));
    if (enemy && !target) target = enemy->entity().GetComponentInChildren<OffScreenMarker>(true);
    entity().SetActive(false);
}

void GoToTargetState::Enable() {
    entity().SetActive(true);
}

void GoToTargetState::Disable() {
    entity().SetActive(false);
    Clear();
}

void GoToTargetState::Clear() {
    targetTransform.Reset();
}

void GoToTargetState::Init() {
    if (!enemy) enemy = entity().GetComponentInParent<Enemy>();
    Enemy& owner = *enemy;
    // An enemy that already has a target keeps it; the search runs only when there is none.
    if (!owner.currentTarget) {
        // A level without targets leaves the enemy standing where it is.
        EnemyTarget* found = world().FindObjectOfType<EnemyTarget>();
        if (!found) {
            engine::Log::Warning(owner.entityName() + " has no EnemyTarget to walk to");
            return;
        }
        owner.currentTarget = found;
    }
    targetTransform = owner.currentTarget;
    owner.agent->SetEnabled(true);
    owner.UnStop(nullptr, kWalkSpeed);
    const engine::Vec3 goal = targetTransform->transform().position();
    owner.SetPosition(goal);
    target->SetEnabled(true);
    distFromTarget = glm::distance(transform().position(), goal);
}

void GoToTargetState::Do() {
    Enemy* owner = enemy.Get();
    if (targetTransform && owner) {
        owner->UnStop(nullptr, kWalkSpeed);
        const engine::Vec3 goal = targetTransform->transform().position();
        // With a start 20 units away, the damage falls once the distance passes 25. Both distances
        // are taken from this state's own transform, so they compare like with like.
        if (glm::distance(transform().position(), goal) > distFromTarget + kKnockBackMargin) {
            owner->health->TakeDamage(kKnockBackDamage);
            // A death disables this state and forgets the target.
            if (!targetTransform) return;
        }
        if (glm::distance(owner->transform().position(), goal) < owner->attackRange) {
            owner->Stop();
            owner->agent->ResetPath();
            owner->ChangeState(owner->enemyStates.attacking.Get());
            // Clear drops only targetTransform, so the marker can still be reached here even if
            // the state change disabled this state.
            target->SetEnabled(false);
            return;
        }
    }
    if (owner) {
        engine::NavMeshAgent& agent = *owner->agent;
        // Runs without a target too: a speed of 0.5 is raised to 3, one of 1.5 stays. The
        // hand-over above returns first, so it does not speed up an enemy that has just stopped.
        if (agent.speed < kSlowestSpeed) agent.speed = kWalkSpeed;
    }
}

} // namespace My::Characters::Enemy
