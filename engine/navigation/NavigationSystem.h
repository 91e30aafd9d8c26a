// Navigation: the world's navmesh, its query object and the crowd that moves every enabled
// NavMeshAgent. Surfaces install baked meshes here. After the frame's updates the crowd
// steps by the frame's game delta (nothing moves at time scale 0), and each agent's entity
// follows its agent. Moves of an agent's transform made by others (a push, a placement) are
// taken up: small ones slide the agent along the mesh, large ones re-place it.
//
// Built on DetourCrowd; the crowd's agent slots are reused and grow by doubling, so enabling
// and disabling pooled agents allocates nothing once the crowd is big enough.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/navigation/DetourHandles.h"

#include <vector>

struct dtCrowdAgentParams;
struct dtCrowdAgent;

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

class NavigationSystem : public WorldSystem {
public:
    // Agent slots the crowd starts with; it doubles when full.
    static constexpr int kInitialCapacity = 64;

    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    // Replaces the mesh in use and puts every enabled agent on it. `owner` (optional) is
    // the surface it came from: only it can take it away again.
    void Install(NavMeshHandle navMesh, float agentRadius, NavMeshSurface* owner = nullptr);
    void Uninstall(const NavMeshSurface* owner);
    bool hasNavMesh() const { return navMesh_ != nullptr; }

    // The nearest point of the mesh to `position` within `halfExtents` along each axis.
    bool SamplePosition(const Vec3& position, const Vec3& halfExtents, Vec3& nearest) const;

    int agentCount() const { return activeAgents_; }
    int waitingAgentCount() const { return static_cast<int>(waiting_.size()); }
    int crowdCapacity() const { return static_cast<int>(slots_.size()); }
    // Agents made and not destroyed, enabled or not: the crowd keeps a slot for each, so that
    // pooled agents coming out mid-level never make it grow.
    int madeAgentCount() const { return madeAgents_; }

    dtNavMesh* navMesh() const { return navMesh_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }
    dtCrowd* crowd() const { return crowd_.get(); }

    // The crowd settings every agent gets, shared with anything driving a crowd directly.
    static void FillCrowdParams(const NavMeshAgent& agent, float maxSpeed,
                                dtCrowdAgentParams& params);
    static void ConfigureAvoidance(dtCrowd& crowd);

    void OnAfterUpdate() override;

private:
    friend class NavMeshAgent;
    void AgentMade(NavMeshAgent& agent);
    void AgentGone(NavMeshAgent& agent);
    int CapacityFor(int agents) const;
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const Vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vec3& position);
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;

    // Puts an agent in the crowd at the mesh point nearest `position`; false when none is near.
    bool Place(NavMeshAgent& agent, const Vec3& position, bool logFailure);
    // Asks the crowd for a path to the agent's requested destination; false when none is near.
    bool RequestTarget(NavMeshAgent& agent);
    void TakeOut(NavMeshAgent& agent);
    void ResetCrowd(int capacity);
    void Grow();
    void RetryWaiting();
    void FollowExternalMove(NavMeshAgent& agent);
    void ApplyParams(NavMeshAgent& agent);
    void WriteBack(NavMeshAgent& agent, float dt);

    World& world_;
    NavMeshHandle navMesh_;
    NavMeshQueryHandle query_;
    CrowdHandle crowd_;
    float maxAgentRadius_ = 0.5f;
    Ref<NavMeshSurface> owner_;
    std::vector<Ref<NavMeshAgent>> slots_; // by crowd index
    std::vector<Ref<NavMeshAgent>> waiting_;
    std::vector<Ref<NavMeshAgent>> scratch_;
    int activeAgents_ = 0;
    int madeAgents_ = 0;
};

} // namespace engine
