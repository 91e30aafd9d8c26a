// An agent that walks its entity over the navmesh, steered by the navigation system's crowd
// (paths, avoidance of other agents, separation). Enabling it (with its entity active) puts it
// on the mesh at the nearest point to where it stands; disabling takes it off and drops its
// path. Each frame its entity's position follows it, and while it moves the entity turns
// towards its velocity at angularSpeed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class NavigationSystem;

enum class ObstacleAvoidanceQuality { None, Low, Medium, Good, High };

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // top speed, m/s
    float angularSpeed = 120.0f; // turning rate, degrees/s
    float acceleration = 8.0f;   // m/s²
    float stoppingDistance = 0;  // it brakes once its path is this short
    float radius = 0.5f;
    float height = 2.0f;
    // Holds the agent still (at once) and keeps its path; clearing it walks on.
    bool isStopped = false;
    ObstacleAvoidanceQuality obstacleAvoidance = ObstacleAvoidanceQuality::High;

    // Heads for the point of the navmesh nearest to `target`. False when the agent is not
    // enabled or no navmesh lies near the target. An agent still waiting for a navmesh keeps
    // the request until it is placed.
    bool SetDestination(const Vec3& target);
    // The point being walked to (on the mesh), or the agent's own position without a path.
    Vec3 destination() const;
    void ResetPath();
    bool hasPath() const;
    bool pathPending() const;
    // Length of the path left to walk (0 without a path).
    float remainingDistance() const;
    Vec3 velocity() const;
    // Moves the agent to the nearest navmesh point to `position` at once, dropping its path.
    // False (and nothing moves) when it is not enabled or no navmesh is near.
    bool Warp(const Vec3& position);
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Its slot in the crowd (-1 when off the mesh); slots are reused.
    int crowdIndex() const { return crowdIndex_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;

    // What was last handed to the crowd, to tell when the fields changed.
    struct Applied {
        float speed = -1, maxSpeed = -1, acceleration = -1, radius = -1, height = -1;
        ObstacleAvoidanceQuality quality = ObstacleAvoidanceQuality::None;
        bool stopped = false;
    };

    NavigationSystem* system_ = nullptr;          // the world's, for as long as the world lives
    const NavigationSystem* countedBy_ = nullptr; // holds a place in that one's capacity
    int crowdIndex_ = -1;
    bool waiting_ = false; // enabled but not on a mesh yet
    bool wantsPath_ = false;
    bool arrived_ = false; // within stoppingDistance: braking
    Vec3 requested_{0};    // the destination as asked for
    Vec3 destination_{0};  // the same on the mesh
    Vec3 written_{0};      // the position last given to the transform
    uint32_t stamp_ = 0;   // the transform's change stamp after that write
    float yaw_ = 0;        // the heading last given to the transform, degrees
    Applied applied_;
};

} // namespace engine
