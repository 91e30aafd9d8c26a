// PhysicsWorld: the world's Bullet simulation (world.System<PhysicsWorld>()). Gravity
// (0, -9.81, 0); one step per fixed step of the world. Each step:
//   1. colliders and bodies enabled since the last step join (attached to the nearest body);
//   2. entities moved from code since the last step carry their bodies along (teleports,
//      kinematic bodies, scale changes); pending forces are applied;
//   3. Bullet steps; simulated bodies write their pose back to their entities;
//   4. contact pairs that began touching in this step raise OnTriggerEnter / OnCollisionEnter
//      on the components of each collider's entity and of its body's entity.
// Disabled colliders and bodies leave the simulation at once. Queries see the scene as it is
// at the moment they are made. The active and the persistent scene share the simulation (kept
// entities still meet the level's); unloading a scene drops its bodies and colliders together.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace engine {

class Collider;
class ContactTracker;
class Rigidbody;

class PhysicsWorld : public WorldSystem {
public:
    static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const Vec3& gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, QueryTriggers triggers);
    bool Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, uint32_t layerMask,
                  QueryTriggers triggers);

    // Brings the simulation up to date with the scene (joins, teleports) without stepping.
    void SyncTransforms();

    // Counters, for tests and benchmarks.
    size_t objectCount() const; // Bullet objects in the simulation
    size_t bodyCount() const { return bodies_.size(); }
    size_t touchingPairs() const;
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }

    void OnPhysicsStep(float dt) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    friend class Rigidbody;
    friend class Collider;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void Queue(Collider& collider);
    void QueueDirty(Rigidbody& body);
    void AddObject(btRigidBody& object);
    void RemoveObject(btRigidBody& object);
    void CleanPairs(btCollisionObject& object);
    // Joins what was enabled, then rebuilds bodies whose shape or mass changed.
    void Flush();
    void FlushDirty();

    Rigidbody* FindBody(const Collider& collider) const;
    void Resolve(Collider& collider);
    void Detach(Collider& collider);
    void Attach(Collider& collider, Rigidbody* body);
    // Joins, teleports and rebuilds; returns true if anything in the simulation moved.
    bool Sync();

    World& world_;
    Vec3 gravity_ = kDefaultGravity;
    struct PairFilter;
    std::unique_ptr<PairFilter> filter_; // outlives the Bullet world that calls it
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Collider>> standalone_;
    std::vector<Ref<Rigidbody>> queuedBodies_;
    std::vector<Ref<Collider>> queuedColliders_;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<Collider*> scratch_;
    bool aabbsStale_ = false;
};

} // namespace engine
