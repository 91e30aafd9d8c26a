// Collider: a shape on an entity, in the entity's layer. It moves with the nearest Rigidbody on
// its entity or a parent; without one it is static, and a static collider that is moved from
// code becomes a kinematic one that follows its entity from then on. A trigger reports
// overlaps (OnTriggerEnter) and never pushes anything. The body is looked up when the collider,
// or a body above it, is enabled: to move a collider under another body, re-enable it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <memory>

class btCollisionShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class ShapeStorage;

class Collider : public Component {
    HG_REFLECTED(Collider);

public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Offset of the shape in the entity's local (scaled) space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

    // A size setter changed the shape.
    void ShapeChanged();
    ShapeStorage& storage() { return *storage_; }
    // Builds the shape at the given world scale (absolute values) into storage().
    virtual btCollisionShape& BuildShape(const Vec3& scale) = 0;
    // Volume at the given world scale, for the body's mass distribution.
    virtual float Volume(const Vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactTracker;

    enum class Role : uint8_t { None, Part, Follower, Standalone };

    btCollisionShape* shape() const;
    void Rebuild();
    bool ScaleChanged() const;
    // Pose in the body entity's frame (position and rotation, unscaled), centre included.
    void ComputeLocalPose(const Entity& bodyEntity);
    btRigidBody& Object();
    // Readies the own object for the role set in role_; `owner` is the owning body's id.
    void PrepareObject(int owner);
    void PlaceStandalone();
    bool SyncStandalone();
    void MakeKinematic();
    int ObjectFlags() const;
    Vec3 ContactVelocity() const;

    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};

    std::unique_ptr<ShapeStorage> storage_;
    std::unique_ptr<btRigidBody> object_; // own object: static, kinematic-follow or trigger
    PhysicsWorld* physics_ = nullptr;
    Ref<Rigidbody> body_;
    Role role_ = Role::None;
    int index_ = -1;           // in the world's collider list
    int standaloneIndex_ = -1; // in the world's standalone list
    uint32_t stamp_ = 0;
    bool queued_ = false;
    bool shapeDirty_ = true;
    bool moving_ = false; // a static collider that was moved: kinematic from then on
    Vec3 scale_{1, 1, 1};
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
};

} // namespace engine
