// Rigidbody: makes its entity a simulated body. Its shape is every enabled collider on its
// entity and on child entities that have no nearer Rigidbody (a compound). The entity and the
// body stay in sync both ways: a step moves the entity; moving the entity from code teleports
// the body (a kinematic body simply follows its entity).
//
// The Bullet body is made once with the component and reused across enable/disable, so pooled
// objects cost no allocation when they come back. Enabling a body resets its velocities.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
    HG_REFLECTED(Rigidbody);

public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag: each step the speed is divided by (1 + drag × step).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // World-space velocity and angular velocity (radians per second). Frozen axes read as 0.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    // Ignored by kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    // The centre of mass relative to the entity's position and rotation (not scaled). Computed
    // from the colliders until set; ResetCenterOfMass goes back to the computed one.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& localPoint);
    void ResetCenterOfMass();

    // The pose of the entity as simulated.
    Vec3 position() const;
    Quat rotation() const;
    // Moves the body to `position` in the next step (a kinematic body moves there with the
    // matching velocity; a dynamic one is placed there, keeping its velocity).
    void MovePosition(const Vec3& position);

    void WakeUp();
    bool IsSleeping() const;
    bool neverSleep() const { return neverSleep_; }
    void SetNeverSleep(bool value);
    // Solid bodies sharing a group above 0 pass through each other (a crowd that keeps itself
    // apart needs no contacts among its members); 0 collides with everything.
    int collisionGroup() const { return collisionGroup_; }
    void SetCollisionGroup(int group);

    // Colliders currently forming this body (solid and trigger).
    size_t colliderCount() const { return colliders_.size(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Called by the physics world.
    void ApplyDamping(float step);
    void ApplyGravity(const Vec3& gravity);
    void ApplyFactors();
    void ApplyMotionType();
    void UpdateMassProperties();
    void RebuildShape();
    void PlaceBody();
    bool SyncFromEntity();
    void PrepareStep(float step);
    void WriteBack();
    void MoveFollowers();
    void ResetMotion();
    void MarkDirty();
    btCollisionShape* SingleShapeOrNull() const;
    Vec3 ContactVelocity() const;

    // Authored.
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool neverSleep_ = false;
    int collisionGroup_ = 0;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Simulation state.
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Ref<Collider>> colliders_;
    PhysicsWorld* physics_ = nullptr;
    int index_ = -1;
    uint32_t stamp_ = 0;
    bool inWorld_ = false;
    bool queued_ = false; // waiting to enter the simulation
    bool dirty_ = false;  // mass properties or shape to rebuild
    bool customCenter_ = false;
    bool childColliders_ = false; // some collider sits on a child entity
    bool followers_ = false;      // some collider is a trigger that follows the body
    bool wasActive_ = false;
    bool hasPending_ = false;
    bool hasMove_ = false;
    bool movedKinematic_ = false;
    Vec3 center_{0, 0, 0};
    Vec3 pendingForce_{0, 0, 0};
    Vec3 pendingImpulse_{0, 0, 0};
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 move_{0, 0, 0};
    Vec3 preStepVelocity_{0, 0, 0};
    float dampingStep_ = -1.0f;
};

} // namespace engine
