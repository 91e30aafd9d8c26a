#include "enemies/Enemy.h"

#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GeneralExtentions.h"
#include "ui/windows/LosingWindow.h"

using My::Characters::Enemy::Enemy;
using My::Characters::Enemy::EnemyStates;

HG_RECORD(My::Characters::Enemy::EnemyStates) {
    t.Field("going", &EnemyStates::going);
    t.Field("attacking", &EnemyStates::attacking);
}

HG_COMPONENT(My::Characters::Enemy::Enemy) {
    t.Field("agent", &Enemy::agent);
    t.Field("rigidbodyComponent", &Enemy::rigidbodyComponent);
    t.Field("enemyStates", &Enemy::enemyStates);
    t.Field("attackRange", &Enemy::attackRange);
    t.Field("health", &Enemy::health);
    t.Method("Die", &Enemy::Die);
}

namespace My::Characters::Enemy {

bool Enemy::IsPaused() {
    return ::UI::LosingWindow::FakeLost;
}

void Enemy::OnCreate() {
    GeneralExtentions::SetIfNull(
        *this, agent, engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>()));
    GeneralExtentions::SetIfNull(*this, health,
                                 engine::Ref<EnemyHealthBase>(GetComponent<EnemyHealthBase>()));
}

void Enemy::OnUpdate() {
    if (IsPaused()) {
        // An enemy without an agent (a decoy, a template still being authored) has no walk to
        // stop, but its body still has to hold still.
        if (agent) Stop();
        HoldBody();
        return;
    }
    ReleaseBody();
    if (IEnemyState* state = enemyState.Get()) state->Do();
}

void Enemy::OnFixedUpdate() {
    // The pause can begin between frames: the steps before this frame's update already hold.
    if (IsPaused())
        HoldBody();
    else
        ReleaseBody();
}

void Enemy::OnDisable() {
    // Back to its pool mid-pause: it must come out free.
    ReleaseBody();
}

void Enemy::HoldBody() {
    if (held_) return;
    engine::Rigidbody* body = rigidbodyComponent.Get();
    // A stopped agent no longer places the entity, so a free body would go on with whatever it
    // had (a knock-back, a fall) for as long as the pause lasts. A kinematic one stays put and
    // heroes still bounce off it.
    if (!body || body->isKinematic()) return;
    body->SetIsKinematic(true);
    held_ = true;
}

void Enemy::ReleaseBody() {
    if (!held_) return;
    held_ = false;
    engine::Rigidbody* body = rigidbodyComponent.Get();
    if (!body) return;
    body->SetIsKinematic(false);
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
}

void Enemy::ChangeState(IEnemyState* state) {
    if (IEnemyState* current = enemyState.Get()) current->Disable();
    if (!state) return;
    enemyState = state;
    state->Enable();
    state->Init();
}

void Enemy::Stop() {
    engine::NavMeshAgent& a = *agent;
    if (a.isStopped) return;
    a.speed = 0;
    a.isStopped = true;
    a.SetDestination(transform().position());
}

void Enemy::UnStop(engine::Entity* target, float speed) {
    (void)target;
    engine::NavMeshAgent& a = *agent;
    if (!a.isStopped) return;
    a.speed = speed;
    a.isStopped = false;
    a.SetDestination(currentTarget->transform().position());
}

void Enemy::SetPosition(const engine::Vec3& pos) {
    engine::NavMeshAgent& a = *agent;
    if (!a.enabled()) {
        a.SetEnabled(true);
        a.ResetPath();
    }
    a.SetDestination(pos);
}

engine::Vec3 Enemy::GetVelocity() const {
    return rigidbodyComponent->velocity();
}

void Enemy::Die() {
    health->TakeDamage(900);
}

void Enemy::ChangeMaterial(engine::Material* material) {
    (void)material;
    throw engine::NotImplementedError("Have to implement material changing in " + entityName());
}

} // namespace My::Characters::Enemy
