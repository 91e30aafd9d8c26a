/*
 * Keeps a collider's Bullet shape and its own collision object in line with its entity. Enabling
 * hands the collider to PhysicsWorld, and later setter changes queue it there instead of touching
 * Bullet at once. Rebuild remembers the scale it built for and PlaceStandalone the transform stamp
 * it took up, so a later check is a plain comparison. A standalone collider begins static and
 * becomes kinematic when SyncStandalone first takes up a move.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeStorage.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

using namespace bridge;

// Works because Rebuild stores the collider in the shape's user pointer. For a shape that is not
// compound the child index is ignored.
Collider* bridge::ColliderOf(const btCollisionObject& object, int child) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return nullptr;
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(child);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

Collider::Collider() : storage_(std::make_unique<ShapeStorage>()) {}

// The simulation lets go of the collider in OnDisable, which always runs before destruction.
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    // The shape is not marked dirty, since a trigger differs in flags and not in geometry.
    if (physics_) physics_->Queue(*this);
}

void Collider::SetCenter(const Vec3& center) {
    if (!Finite(center))
        throw ArgumentOutOfRangeError("The center of the collider on '" + entityName() +
                                      "' must be finite");
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (physics_) physics_->Queue(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!physics_) return nullptr;
    if (queued_) return physics_->FindBody(*this); // not joined yet: where it will go
    return body_.Get();
}

void Collider::OnEnable() {
    physics_ = &world().System<PhysicsWorld>();
    physics_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

btCollisionShape* Collider::shape() const {
    return storage_->get();
}

bool Collider::ScaleChanged() const {
    // The comparison is exact and drops signs: going from (1, 1, 1) to (-1, 1, 1) is no change,
    // because BuildShape gets absolute values.
    return glm::abs(entity().transform().lossyScale()) != scale_;
}

void Collider::Rebuild() {
    scale_ = glm::abs(entity().transform().lossyScale());
    btCollisionShape& built = BuildShape(scale_);
    built.setUserPointer(this);
    shapeDirty_ = false;
    // An object made earlier still points at the shape it was last given, so it must be handed the
    // new one.
    if (object_) object_->setCollisionShape(&built);
}

void Collider::ComputeLocalPose(const Entity& bodyEntity) {
    const Transform& t = entity().transform();
    // The signed scale is used here, so mirroring an entity moves its centre to the other side.
    Vec3 offset = center_ * t.lossyScale();
    if (&bodyEntity == &entity()) {
        localPosition_ = offset;
        localRotation_ = IdentityQuat();
        return;
    }
    const Transform& bt = bodyEntity.transform();
    Quat inverse = glm::inverse(bt.rotation());
    localRotation_ = glm::normalize(inverse * t.rotation());
    // For a body at (10, 0, 0) turned 90 degrees about Y, a collider at (10, 0, 2) with the same
    // rotation and offset (0, 2, 0) gets (-2, 2, 0). The body's own scale plays no part.
    localPosition_ = inverse * (t.position() - bt.position()) + localRotation_ * offset;
}

btRigidBody& Collider::Object() {
    if (!object_) {
        // Mass 0 and no motion state: the pose is whatever setWorldTransform was last given.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape());
        object_ = std::make_unique<btRigidBody>(info);
    }
    return *object_;
}

int Collider::ObjectFlags() const {
    int flags = isTrigger_ ? kTrigger : 0;
    // Must be the same test as in PrepareObject, or the tag would disagree with Bullet's own
    // flags.
    bool kinematic = role_ == Role::Follower || moving_;
    return flags | (kinematic ? kKinematic : kStatic);
}

void Collider::PrepareObject(int owner) {
    btRigidBody& o = Object();
    o.setCollisionShape(shape());
    bool kinematic = role_ == Role::Follower || moving_;
    // The object is reused across roles, so old bits are cleared first; a former trigger would
    // otherwise still give no contact response.
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |=
        kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Kinematic objects must not fall asleep. The forced call is needed because setActivationState
    // refuses to leave DISABLE_DEACTIVATION.
    o.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.setUserIndex(ObjectFlags());
    o.setUserIndex2(owner);
}

void Collider::PlaceStandalone() {
    const Transform& t = entity().transform();
    // Taken before the finite check, so a bad position is logged once and not again until the
    // transform changes.
    stamp_ = t.changeStamp();
    Quat q = t.rotation();
    Vec3 p = t.position() + q * (center_ * t.lossyScale());
    if (!Finite(p)) {
        Log::Error("Collider on '" + entityName() +
                   "' was moved to a position that is not finite; ignored");
        return;
    }
    object_->setWorldTransform(Pose(p, q));
}

bool Collider::SyncStandalone() {
    const Transform& t = entity().transform();
    if (t.changeStamp() == stamp_) return false;
    if (!Finite(t.position())) {
        stamp_ = t.changeStamp();
        Log::Error("Collider on '" + entityName() +
                   "' was moved to a position that is not finite; ignored");
        return false;
    }
    // The shape comes first, then the switch to kinematic, and the new pose last, so that
    // MakeKinematic still finds the old pose in the object.
    if (ScaleChanged()) Rebuild();
    if (!moving_) MakeKinematic();
    PlaceStandalone();
    return true;
}

void Collider::MakeKinematic() {
    // A static collider that moves: from now on it is a kinematic object that follows its
    // entity (its contacts then see its velocity, and it may meet other static colliders).
    moving_ = true;
    physics_->RemoveObject(*object_);
    // Reads moving_, so that must be set by now. The object is out of the world while its flags
    // change, and AddObject then sees the new ones.
    PrepareObject(static_cast<int>(entity().slot()));
    // Bullet derives a kinematic object's velocity from this transform to the world transform, so
    // starting at the old pose makes the coming move count as motion.
    object_->setInterpolationWorldTransform(object_->getWorldTransform());
    physics_->AddObject(*object_);
}

} // namespace engine

namespace engine {

// A part or follower whose body is gone reports zero, as does a static collider.
Vec3 Collider::ContactVelocity() const {
    if (role_ == Role::Part || role_ == Role::Follower)
        if (const Rigidbody* body = body_.Get()) return body->ContactVelocity();
    if (role_ == Role::Standalone && moving_ && object_)
        return bridge::ToVec3(object_->getLinearVelocity());
    return Vec3(0, 0, 0);
}

} // namespace engine

HG_ABSTRACT(engine::Collider) {
    t.Field("isTrigger", &engine::Collider::isTrigger_);
    t.Field("center", &engine::Collider::center_);
}
