/*
 * Forwards an agent's requests to the world's navigation system and reads its state back from the
 * Detour crowd. Creation caches the system pointer that later calls use; enabling adds the agent
 * to the system and disabling removes it. The path queries combine the agent's own flags with the
 * crowd's target state, so an agent without a crowd entry reports no path and zero velocity.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>

namespace engine {

void NavMeshAgent::OnCreate() {
    system_ = &world().System<NavigationSystem>();
    system_->AgentMade(*this);
}

void NavMeshAgent::OnDestroy() {
    // Only the system that counted it (it may have been replaced since).
    NavigationSystem* current = world().FindSystem<NavigationSystem>();
    if (current && current == countedBy_) current->AgentGone(*this);
}

void NavMeshAgent::OnEnable() {
    world().System<NavigationSystem>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->RemoveAgent(*this);
    // Clearing this makes destination() fall back to the entity's own position.
    wantsPath_ = false;
    arrived_ = false;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isActiveAndEnabled() || !system_) {
        Log::Warning("NavMeshAgent on \"" + entityName() +
                     "\": SetDestination needs an enabled agent");
        return false;
    }
    return system_->SetDestination(*this, target);
}

Vec3 NavMeshAgent::destination() const {
    return wantsPath_ ? destination_ : transform().position();
}

void NavMeshAgent::ResetPath() {
    // With no system there is no crowd target to cancel, so clearing the local flags is enough.
    if (system_)
        system_->ResetPath(*this);
    else
        wantsPath_ = arrived_ = false;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
    if (!ag || !wantsPath_) return false;
    // A target that is still being requested counts as a path, so hasPath() and pathPending() can
    // both be true. Velocity steering has no destination and does not count.
    return ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
           ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool NavMeshAgent::pathPending() const {
    if (!wantsPath_) return false;
    // Tested before the crowd is asked, because an agent waiting for a mesh has no slot there yet
    // its request is still pending.
    if (waiting_) return true;
    const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavMeshAgent::remainingDistance() const {
    return system_ ? system_->RemainingDistance(*this) : 0.0f;
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    // Unlike SetDestination, this refuses without logging a warning.
    if (!isActiveAndEnabled() || !system_) return false;
    return system_->Warp(*this, position);
}

} // namespace engine

HG_ENUM(engine::ObstacleAvoidanceQuality, "None", "Low", "Medium", "Good", "High");

HG_COMPONENT(engine::NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("isStopped", &NavMeshAgent::isStopped);
    t.Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance);
}
