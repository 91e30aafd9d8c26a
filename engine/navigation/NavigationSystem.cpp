/*
 * Walks agents over the installed navmesh with a Detour crowd and keeps their transforms in step
 * with it. An agent added here is either in the crowd, where crowdIndex_ is its index in both the
 * crowd and slots_, or in waiting_ until mesh is found near it. Each frame takes in outside moves
 * and changed settings, steps the crowd, then writes positions and headings back. stamp_ and
 * written_ record the last state seen or written, which is how outside moves are noticed.
 * wantsPath_ and requested_ outlive the crowd, so a path can be asked for again after a rebuild.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
// Within this of its path's end an agent with no stopping distance counts as arrived.
constexpr float kArriveEpsilon = 0.05f;
// An arrived agent pushed this much beyond its stopping distance walks back.
constexpr float kResumeMargin = 0.1f;
// A transform moved by others up to this far slides the agent along the mesh (a push);
// farther, the agent is re-placed there (a teleport).
constexpr float kNudgeDistance = 1.0f;

Vec3 ToVec(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

std::string Describe(const NavMeshAgent& agent) {
    return "NavMeshAgent on \"" + agent.entityName() + "\"";
}

// How far round an agent's position to look for the mesh when it is put on it.
Vec3 PlacementExtents(const NavMeshAgent& agent) {
    // These are half extents: a radius of 0.5 searches 2 to each side and a radius of 1 searches
    // 4, with 2 as the least in every direction.
    const float across = std::max(2.0f, 4.0f * agent.radius);
    return Vec3(across, std::max(2.0f, agent.height), across);
}

// findNearestPoly can succeed without finding a polygon and then leaves ref at 0, so both the
// status and ref are tested. A null query or filter, as when no mesh is installed, counts as a
// miss. nearest is written only on success.
bool Nearest(const dtNavMeshQuery* query, const dtQueryFilter* filter, const Vec3& position,
             const Vec3& extents, Vec3& nearest, dtPolyRef& ref) {
    ref = 0;
    if (!query || !filter) return false;
    float point[3];
    if (dtStatusFailed(query->findNearestPoly(&position.x, &extents.x, filter, &ref, point)) ||
        !ref)
        return false;
    nearest = ToVec(point);
    return true;
}

// Holding an agent is done through its top speed: stopped or arrived gives 0 whatever speed says,
// and a negative speed counts as 0 too.
float EffectiveSpeed(const NavMeshAgent& agent, bool arrived) {
    return (agent.isStopped || arrived) ? 0.0f : std::max(0.0f, agent.speed);
}

// Heading about y in degrees: 0 faces +z, 90 faces +x.
float YawOf(const Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Brings an angle into [-180, 180), so that a difference of two headings is the shorter way round.
// 190 gives fmod(370, 360) - 180 = -170; -190 gives -10, lifted to 350, and so 170.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

} // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world) {
    waiting_.reserve(kInitialCapacity);
    scratch_.reserve(kInitialCapacity);
}

NavigationSystem::~NavigationSystem() {
    // Agents outliving the system (it was replaced) must not reach back into it.
    for (auto* list : {&slots_, &waiting_})
        for (auto& ref : *list)
            if (NavMeshAgent* a = ref.Get()) {
                a->system_ = nullptr;
                a->crowdIndex_ = -1;
                a->waiting_ = false;
            }
}

// ---- settings ------------------------------------------------------------------------------

void NavigationSystem::FillCrowdParams(const NavMeshAgent& agent, float maxSpeed,
                                       dtCrowdAgentParams& params) {
    std::memset(&params, 0, sizeof(params));
    params.radius = std::max(0.0f, agent.radius);
    params.height = std::max(0.01f, agent.height);
    params.maxAcceleration = std::max(0.0f, agent.acceleration);
    params.maxSpeed = std::max(0.0f, maxSpeed);
    // The ranges grow with the radius but never shrink to nothing: a radius of 0.5 gives 6 and 15,
    // while a radius of 0 is taken as 0.1 and gives 1.2 and 3.
    const float reach = std::max(params.radius, 0.1f);
    params.collisionQueryRange = reach * 12.0f;
    params.pathOptimizationRange = reach * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    // An agent held at speed 0 (stopped or braking at its goal) gets a zero desired velocity
    // whatever separation and avoidance say, so it skips them and the per-frame path
    // shortcut; it still counts as a neighbour for the others.
    if (params.maxSpeed <= 0) return;
    params.updateFlags |= DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION;
    if (agent.obstacleAvoidance != ObstacleAvoidanceQuality::None) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // The enum value less one is the slot ConfigureAvoidance filled: value 1 uses slot 0,
        // value 4 uses slot 3. The two must stay in the same order.
        params.obstacleAvoidanceType =
            static_cast<unsigned char>(static_cast<int>(agent.obstacleAvoidance) - 1);
    }
}

void NavigationSystem::ConfigureAvoidance(dtCrowd& crowd) {
    // Low, medium, good and high quality: more velocity samples, better choices, more time.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    dtObstacleAvoidanceParams p;
    // Slot 0 is copied before the loop overwrites it, so all four slots keep the crowd's defaults
    // for whatever is not set here.
    std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof(p));
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

// ---- the mesh ------------------------------------------------------------------------------

void NavigationSystem::Install(NavMeshHandle navMesh, float agentRadius, NavMeshSurface* owner) {
    if (!navMesh) throw ArgumentOutOfRangeError("NavigationSystem::Install needs a navmesh");
    // The new query is made before anything in use is touched, so a failure here leaves the old
    // mesh, crowd and agents as they were.
    NavMeshQueryHandle query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(navMesh.get(), kQueryNodes)))
        throw InvalidOperationError("The navmesh query could not be set up");

    // Every enabled agent comes off the old mesh and goes on the new one where it stands.
    scratch_.clear();
    // The agents are gathered in scratch_ because slots_ is reassigned by ResetCrowd and waiting_
    // is filled again below. Their indices and flags are cleared first, since an old index would
    // mean nothing in the new crowd.
    for (auto& ref : slots_)
        if (NavMeshAgent* a = ref.Get()) {
            a->crowdIndex_ = -1;
            scratch_.push_back(ref);
        }
    for (auto& ref : waiting_)
        if (NavMeshAgent* a = ref.Get()) {
            a->waiting_ = false;
            scratch_.push_back(ref);
        }
    waiting_.clear();

    // The crowd and the old query both point into the old mesh, so they go before it does.
    crowd_.reset();
    query_ = std::move(query);
    navMesh_ = std::move(navMesh);
    maxAgentRadius_ = std::max(0.1f, agentRadius);
    owner_ = owner;
    // Room for every agent counted by AgentMade is set aside now, which spares a Grow while they
    // are placed.
    ResetCrowd(CapacityFor(std::max(crowdCapacity(), madeAgents_)));

    for (auto& ref : scratch_)
        if (NavMeshAgent* a = ref.Get())
            if (!Place(*a, a->transform().position(), true)) {
                a->waiting_ = true;
                // The stamp taken here keeps RetryWaiting from searching again until the transform
                // changes.
                a->stamp_ = a->transform().changeStamp();
                waiting_.push_back(ref);
            }
    scratch_.clear();
}

// Acts only for the surface whose mesh is installed. Agents in the crowd move to waiting_ with
// their wantsPath_ and requested_ intact, so when a later mesh takes them in, Place asks for their
// path again.
void NavigationSystem::Uninstall(const NavMeshSurface* owner) {
    if (!navMesh_ || owner_.Get() != owner) return;
    for (auto& ref : slots_)
        if (NavMeshAgent* a = ref.Get()) {
            a->crowdIndex_ = -1;
            a->waiting_ = true;
            a->stamp_ = a->transform().changeStamp();
            waiting_.push_back(ref);
        }
    slots_.clear();
    activeAgents_ = 0;
    crowd_.reset();
    query_.reset();
    navMesh_.reset();
    owner_.Reset();
}

bool NavigationSystem::SamplePosition(const Vec3& position, const Vec3& halfExtents,
                                      Vec3& nearest) const {
    dtPolyRef ref;
    return Nearest(query_.get(), crowd_ ? crowd_->getFilter(0) : nullptr, position, halfExtents,
                   nearest, ref);
}

// Sets up an empty crowd on the current mesh, making one if needed. Initialising drops the agents
// and avoidance settings a reused crowd held, so the avoidance slots are filled again and slots_
// is emptied to match. Callers must save what they need beforehand and put the agents back
// themselves.
void NavigationSystem::ResetCrowd(int capacity) {
    if (!crowd_) crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, maxAgentRadius_, navMesh_.get()))
        throw InvalidOperationError(
            fmt::format("The navigation crowd could not be set up for {} agents", capacity));
    ConfigureAvoidance(*crowd_);
    slots_.assign(static_cast<size_t>(capacity), Ref<NavMeshAgent>());
    activeAgents_ = 0;
}

// Doubles from kInitialCapacity until the agents fit, so repeated growth is rare. Were the start
// 64, 100 agents would get 128.
int NavigationSystem::CapacityFor(int agents) const {
    int capacity = kInitialCapacity;
    while (capacity < agents)
        capacity *= 2;
    return capacity;
}

// countedBy_ makes this and AgentGone safe to repeat: an agent is counted once per system, and
// only the system that counted it takes it off again.
void NavigationSystem::AgentMade(NavMeshAgent& agent) {
    if (agent.countedBy_ == this) return;
    agent.countedBy_ = this;
    ++madeAgents_;
    // Grown now, while the level is being built, rather than when the agent first walks.
    if (crowd_ && madeAgents_ > crowdCapacity()) Grow();
}

void NavigationSystem::AgentGone(NavMeshAgent& agent) {
    if (agent.countedBy_ != this) return;
    agent.countedBy_ = nullptr;
    --madeAgents_;
}

// Moves the crowd's agents into a larger crowd, since a Detour crowd has a fixed size. Position
// and velocity are copied out first because ResetCrowd discards them. Indices may change, so none
// may be held across this call.
void NavigationSystem::Grow() {
    struct Kept {
        Ref<NavMeshAgent> agent;
        Vec3 position, velocity;
    };
    std::vector<Kept> kept;
    kept.reserve(static_cast<size_t>(activeAgents_));
    for (size_t i = 0; i < slots_.size(); ++i)
        if (NavMeshAgent* a = slots_[i].Get()) {
            const dtCrowdAgent* ag = crowd_->getAgent(static_cast<int>(i));
            kept.push_back({slots_[i], ToVec(ag->npos), ToVec(ag->vel)});
            a->crowdIndex_ = -1;
        }
    // At least double, so the kept agents all fit and addAgent below has a free place for each.
    ResetCrowd(CapacityFor(std::max(crowdCapacity() * 2, madeAgents_)));
    for (Kept& k : kept) {
        NavMeshAgent& a = *k.agent;
        dtCrowdAgentParams params;
        FillCrowdParams(a, EffectiveSpeed(a, a.arrived_), params);
        const int index = crowd_->addAgent(&k.position.x, &params);
        slots_[static_cast<size_t>(index)] = k.agent;
        a.crowdIndex_ = index;
        ++activeAgents_;
        // addAgent starts an agent at rest; without its old velocity it would visibly halt
        // whenever the crowd grew. Its path is lost as well, hence the new request.
        dtVcopy(crowd_->getEditableAgent(index)->vel, &k.velocity.x);
        if (a.wantsPath_) RequestTarget(a);
    }
}

// ---- agents --------------------------------------------------------------------------------

const dtCrowdAgent* NavigationSystem::CrowdAgent(const NavMeshAgent& agent) const {
    return agent.crowdIndex_ >= 0 && crowd_ ? crowd_->getAgent(agent.crowdIndex_) : nullptr;
}

// Can be called again for an agent already in the crowd or waiting without adding it twice. With
// no mesh, or none near, the agent joins waiting_.
void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    agent.system_ = this;
    if (agent.crowdIndex_ >= 0 || agent.waiting_) return;
    if (crowd_ && Place(agent, agent.transform().position(), true)) return;
    agent.waiting_ = true;
    agent.stamp_ = agent.transform().changeStamp();
    waiting_.push_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0) {
        TakeOut(agent);
    } else if (agent.waiting_) {
        auto it = std::find_if(waiting_.begin(), waiting_.end(),
                               [&](const Ref<NavMeshAgent>& r) { return r.Get() == &agent; });
        if (it != waiting_.end()) waiting_.erase(it);
        agent.waiting_ = false;
    }
}

// The agent must be in the crowd. Its path request is left alone, so a following Place resumes it
// unless the caller has cleared wantsPath_.
void NavigationSystem::TakeOut(NavMeshAgent& agent) {
    crowd_->removeAgent(agent.crowdIndex_);
    slots_[static_cast<size_t>(agent.crowdIndex_)].Reset();
    --activeAgents_;
    agent.crowdIndex_ = -1;
}

// Puts an agent that is not in the crowd on the nearest mesh point and moves its entity there.
// Returns false when no mesh is near or no place could be had. It clears waiting_ but does not
// touch the waiting_ list: the callers drop the entry, as RetryWaiting does while looping over it.
bool NavigationSystem::Place(NavMeshAgent& agent, const Vec3& position, bool logFailure) {
    Vec3 nearest;
    dtPolyRef ref;
    if (!crowd_ || !Nearest(query_.get(), crowd_->getFilter(0), position, PlacementExtents(agent),
                            nearest, ref)) {
        if (logFailure && crowd_)
            Log::Warning(
                fmt::format("{}: no navmesh near ({:.2f}, {:.2f}, {:.2f}); it waits off the mesh",
                            Describe(agent), position.x, position.y, position.z));
        return false;
    }
    agent.arrived_ = false;
    dtCrowdAgentParams params;
    FillCrowdParams(agent, EffectiveSpeed(agent, false), params);
    int index = crowd_->addAgent(&nearest.x, &params);
    // A negative index means the crowd is full, so it is enlarged and the agent added once more.
    if (index < 0) {
        Grow();
        index = crowd_->addAgent(&nearest.x, &params);
        if (index < 0) return false;
    }
    slots_[static_cast<size_t>(index)] = &agent;
    ++activeAgents_;
    agent.crowdIndex_ = index;
    agent.waiting_ = false;
    // Records what the crowd was just given, so ApplyParams passes settings on again only once one
    // of them changes.
    agent.applied_ = {agent.speed,  params.maxSpeed,         agent.acceleration, agent.radius,
                      agent.height, agent.obstacleAvoidance, agent.isStopped};
    // The entity stands where its agent does.
    Transform& t = agent.transform();
    t.SetPosition(nearest);
    agent.written_ = nearest;
    agent.yaw_ = YawOf(t);
    // Taken after SetPosition, so that the move just made is not mistaken for an outside one in
    // the next frame.
    agent.stamp_ = t.changeStamp();
    if (agent.wantsPath_) RequestTarget(agent);
    return true;
}

bool NavigationSystem::RequestTarget(NavMeshAgent& agent) {
    // Close first (cheap and exact), then ever wider for a target far off the mesh.
    const Vec3 base(1.0f, 2.0f, 1.0f);
    Vec3 nearest;
    dtPolyRef ref = 0;
    bool found = false;
    // Tries scales 1, 4, 16 and 64, so the last search reaches 64 to each side and 128 up and
    // down. The first hit ends the loop, which keeps a target near the mesh from paying for the
    // wide searches.
    for (float scale = 1.0f; scale <= 64.0f && !found; scale *= 4.0f)
        found = Nearest(query_.get(), crowd_->getFilter(0), agent.requested_, base * scale, nearest,
                        ref);
    if (!found || !crowd_->requestMoveTarget(agent.crowdIndex_, ref, &nearest.x)) return false;
    // requested_ keeps the point asked for and destination_ the mesh point found for it. After a
    // rebuild the search starts from requested_ again, so a new mesh may give a nearer point.
    agent.destination_ = nearest;
    agent.arrived_ = false;
    return true;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const Vec3& target) {
    if (agent.waiting_) {
        // Kept until the agent is placed on a mesh.
        agent.requested_ = agent.destination_ = target;
        agent.wantsPath_ = true;
        return true;
    }
    if (agent.crowdIndex_ < 0) return false;
    // RequestTarget reads requested_, so it must be set beforehand. On failure the old value
    // returns, and wantsPath_ still describes the previous path.
    const Vec3 previous = agent.requested_;
    agent.requested_ = target;
    if (!RequestTarget(agent)) {
        agent.requested_ = previous;
        return false;
    }
    agent.wantsPath_ = true;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    agent.wantsPath_ = false;
    agent.arrived_ = false;
    if (agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vec3& position) {
    Vec3 nearest;
    dtPolyRef ref;
    if (!crowd_ || !Nearest(query_.get(), crowd_->getFilter(0), position, PlacementExtents(agent),
                            nearest, ref))
        return false;
    // Cleared before Place, which would otherwise ask for the old path again from the new
    // position. The mesh was searched first, so a warp to a place without mesh leaves both agent
    // and path alone.
    agent.wantsPath_ = false;
    if (agent.crowdIndex_ >= 0) TakeOut(agent);
    const bool wasWaiting = agent.waiting_;
    if (!Place(agent, nearest, false)) return false;
    // Place has already cleared waiting_, so the earlier value decides whether the list still
    // holds an entry to remove.
    if (wasWaiting)
        std::erase_if(waiting_, [&](const Ref<NavMeshAgent>& r) { return r.Get() == &agent; });
    return true;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (!agent.wantsPath_) return 0;
    const dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag) return glm::distance(agent.transform().position(), agent.requested_);
    const Vec3 position = ToVec(ag->npos);
    // Without a usable target nothing remains. While the path is still being worked out, the
    // straight line to destination_ stands in for its length.
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
        return 0;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return glm::distance(position, agent.destination_);
    // Adds up the legs through the known corners. From (0, 0, 0) by way of (3, 0, 0) to (3, 0, 4)
    // is 3 + 4 = 7; if that last corner is not the end and the target is (3, 0, 10), another 6
    // makes 13.
    float distance = 0;
    Vec3 previous = position;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 corner = ToVec(&ag->cornerVerts[i * 3]);
        distance += glm::distance(previous, corner);
        previous = corner;
    }
    // Beyond the corners in sight the rest is at least the straight line to the end.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += glm::distance(previous, ToVec(ag->corridor.getTarget()));
    return distance;
}

// ---- the frame -----------------------------------------------------------------------------

void NavigationSystem::RetryWaiting() {
    // Packs the list in place: kept never passes i, so an entry is read before it is overwritten.
    // Agents that are gone or have been placed are not copied and fall away at the resize.
    size_t kept = 0;
    for (size_t i = 0; i < waiting_.size(); ++i) {
        NavMeshAgent* a = waiting_[i].Get();
        if (!a) continue;
        // Only an agent that has been moved since it last failed is worth another look.
        const uint32_t stamp = a->transform().changeStamp();
        if (stamp != a->stamp_) {
            a->stamp_ = stamp;
            a->waiting_ = false;
            if (Place(*a, a->transform().position(), false)) continue;
            a->waiting_ = true;
            a->stamp_ = a->transform().changeStamp();
        }
        waiting_[kept++] = waiting_[i];
    }
    waiting_.resize(kept);
}

// Takes in a transform changed by other code since the last write. It must run before the crowd
// steps, so the step starts from the new position. The agent may leave the crowd here, so callers
// must check crowdIndex_ afterwards.
void NavigationSystem::FollowExternalMove(NavMeshAgent& agent) {
    Transform& t = agent.transform();
    if (t.changeStamp() == agent.stamp_) return;
    agent.stamp_ = t.changeStamp();
    agent.yaw_ = YawOf(t); // it may have been turned as well
    const Vec3 p = t.position();
    if (p == agent.written_) return; // only turned
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    if (glm::distance(p, ToVec(ag->npos)) <= kNudgeDistance) {
        // The corridor slides along the mesh towards p and stops at its borders, so a push cannot
        // carry the agent off it. npos then follows the corridor, and the path is kept.
        if (ag->corridor.movePosition(&p.x, query_.get(),
                                      crowd_->getFilter(ag->params.queryFilterType)))
            dtVcopy(ag->npos, ag->corridor.getPos());
        return;
    }
    Vec3 nearest;
    dtPolyRef ref;
    if (!Nearest(query_.get(), crowd_->getFilter(0), p, PlacementExtents(agent), nearest, ref)) {
        Log::Warning(fmt::format(
            "{}: moved to ({:.2f}, {:.2f}, {:.2f}), away from the navmesh; it stays where it was",
            Describe(agent), p.x, p.y, p.z));
        return;
    }
    // Placed elsewhere: it goes on from there, still heading for its destination.
    TakeOut(agent);
    // wantsPath_ is still set if the agent had a path, so Place asks for it again from here; this
    // is where a teleport differs from Warp. If placing fails, the stamp taken above makes it wait
    // for its next move.
    if (!Place(agent, nearest, false)) {
        agent.waiting_ = true;
        waiting_.push_back(&agent);
    }
}

// Passes changed settings to the crowd by comparing them with applied_. The crowd by itself
// changes velocity no faster than acceleration allows, so a stop or a lowered speed is also
// written straight into the velocity.
void NavigationSystem::ApplyParams(NavMeshAgent& agent) {
    NavMeshAgent::Applied& applied = agent.applied_;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    if (agent.isStopped && !applied.stopped) {
        // Stopping is at once, not a braking.
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    } else if (agent.speed < applied.speed) {
        const float top = std::max(0.0f, agent.speed);
        const float now = dtVlen(ag->vel);
        // Only the length is cut, not the direction: moving at 5 with speed lowered to 2 scales
        // the velocity by 0.4.
        if (now > top) dtVscale(ag->vel, ag->vel, now > 0 ? top / now : 0);
    }
    // Includes arrival, so an agent that WriteBack marked as arrived gets top speed 0 here in the
    // next frame and brakes at its own acceleration.
    const float maxSpeed = EffectiveSpeed(agent, agent.arrived_);
    if (maxSpeed != applied.maxSpeed || agent.acceleration != applied.acceleration ||
        agent.radius != applied.radius || agent.height != applied.height ||
        agent.obstacleAvoidance != applied.quality) {
        dtCrowdAgentParams params;
        FillCrowdParams(agent, maxSpeed, params);
        crowd_->updateAgentParameters(agent.crowdIndex_, &params);
        applied.maxSpeed = maxSpeed;
        applied.acceleration = agent.acceleration;
        applied.radius = agent.radius;
        applied.height = agent.height;
        applied.quality = agent.obstacleAvoidance;
    }
    applied.speed = agent.speed;
    applied.stopped = agent.isStopped;
}

// Copies the crowd's result to the transform, touching only what changed, then judges arrival.
// Heading follows the actual velocity and stays as it is when the agent barely moves, since a tiny
// velocity has no steady direction.
void NavigationSystem::WriteBack(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    Transform& t = agent.transform();
    const Vec3 p = ToVec(ag->npos);
    const bool moved = p != agent.written_;
    bool turned = false;
    const float vx = ag->vel[0], vz = ag->vel[2];
    if (agent.angularSpeed > 0 && vx * vx + vz * vz > 1e-4f) {
        // Turns the shorter way by at most angularSpeed * dt. From yaw 170 to a heading of -170
        // the difference -340 wraps to 20; at 120 degrees a second and dt 0.05 the step is 6,
        // giving 176.
        const float delta = WrapDegrees(glm::degrees(std::atan2(vx, vz)) - agent.yaw_);
        if (std::abs(delta) > 1e-3f) {
            const float step = agent.angularSpeed * dt;
            agent.yaw_ = WrapDegrees(
                agent.yaw_ + (std::abs(delta) <= step ? delta : std::copysign(step, delta)));
            turned = true;
        }
    }
    if (turned) {
        const Quat facing = glm::angleAxis(glm::radians(agent.yaw_), kUp);
        if (moved)
            t.SetPositionAndRotation(p, facing);
        else
            t.SetRotation(facing);
    } else if (moved) {
        t.SetPosition(p);
    }
    agent.written_ = p;
    // Must follow the writes above, or FollowExternalMove would take them for someone else's.
    agent.stamp_ = t.changeStamp();

    if (agent.wantsPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // Two thresholds keep an agent at the edge from starting and stopping by turns. With a
        // stopping distance of 1 it arrives at 1 or less and walks again only beyond 1.1; with 0
        // the limits are 0.05 and 0.15.
        const float stop = std::max(agent.stoppingDistance, kArriveEpsilon);
        const float remaining = RemainingDistance(agent);
        if (!agent.arrived_ && remaining <= stop)
            agent.arrived_ = true;
        else if (agent.arrived_ && remaining > stop + kResumeMargin)
            agent.arrived_ = false;
    }
}

void NavigationSystem::OnAfterUpdate() {
    if (!crowd_) return;
    if (!waiting_.empty()) RetryWaiting();
    const float dt = world_.time().frameDeltaTime;
    // With no time passed the crowd is not stepped, though waiting agents have already had their
    // chance to be placed.
    if (dt <= 0) return;

    const int capacity = crowdCapacity();
    for (int i = 0; i < capacity; ++i) {
        NavMeshAgent* a = slots_[static_cast<size_t>(i)].Get();
        if (!a) {
            // An agent gone without leaving (it always leaves): free its slot all the same.
            if (crowd_->getAgent(i)->active) {
                crowd_->removeAgent(i);
                --activeAgents_;
            }
            continue;
        }
        FollowExternalMove(*a);
        // Checked again because FollowExternalMove may have sent the agent to waiting_, and
        // ApplyParams needs a valid index.
        if (a->crowdIndex_ >= 0) ApplyParams(*a);
    }
    crowd_->update(dt, nullptr);
    // The slots are read afresh, as an agent placed anew in the first loop may now sit in another
    // one.
    for (int i = 0; i < capacity; ++i)
        if (NavMeshAgent* a = slots_[static_cast<size_t>(i)].Get()) WriteBack(*a, dt);
}

} // namespace engine
