/*
 * Ties an entity's pose to a Bullet body and turns the settings into Bullet's terms. The body's
 * pose sits at the centre of mass and the entity's at its origin, so each crossing between them
 * adds or subtracts the rotated center_. Changes of mass, motion type or colliders mark the body
 * dirty and are worked out together in UpdateMassProperties, while forces and MovePosition wait
 * for PrepareStep. Around each step PhysicsWorld calls SyncFromEntity, PrepareStep and WriteBack
 * in that order; change stamps tell a move made by code from the body's own.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeStorage.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

using namespace bridge;

namespace {

// Below these speeds (m/s, rad/s) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Setters check before they store anything, so a throw leaves the body as it was. A NaN let
// through would spread to whatever the body touches.
void RequireFinite(const Vec3& v, const char* what, const Component& c) {
    if (!Finite(v))
        throw ArgumentOutOfRangeError(std::string("The ") + what + " given to the Rigidbody on '" +
                                      c.entityName() + "' is not finite");
}

void RequireNonNegative(float v, const char* what, const Component& c) {
    if (!(v >= 0) || !std::isfinite(v))
        throw ArgumentOutOfRangeError(std::string("The ") + what + " of the Rigidbody on '" +
                                      c.entityName() + "' must be 0 or more, got " +
                                      std::to_string(v));
}

// Bullet scales speed by (1 - d)^step; ours divides it by (1 + drag × step), for any drag.
float BulletDamping(float drag, float step) {
    // Solves (1 - d)^step = 1 / (1 + drag × step) for d. With drag 1 and step 0.02, d = 1 -
    // 1.02^-50, about 0.63; over one step Bullet then keeps 0.37^0.02 of the speed, about 0.98,
    // which is 1 / 1.02. Drag 0 gives 0.
    return 1.0f - std::pow(1.0f + step * drag, -1.0f / step);
}

} // namespace

Rigidbody::Rigidbody() {
    compound_ = std::make_unique<btCompoundShape>(false, 4);
    // No motion state is given, since poses are copied by hand in PrepareStep and WriteBack. The
    // inertia is that of a cube with sides of 1, mass / 6 per axis, and stands in until there are
    // solid colliders.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(),
                                                  btVector3(mass_, mass_, mass_) / 6.0f);
    body_ = std::make_unique<btRigidBody>(info);
    // Without this flag Bullet would overwrite the body's own gravity with the world's each time
    // the body is added.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
    body_->setUserIndex(kDynamic);
    body_->setUserIndex2(static_cast<int>(slot()));
    colliders_.reserve(4);
}

// The simulation lets go of the body in OnDisable, which always runs before destruction.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnCreate() {
    // Authored values that the simulation cannot take.
    if (!(mass_ > 0) || !std::isfinite(mass_)) {
        Log::Error("Rigidbody on '" + entityName() + "': mass must be above 0, got " +
                   std::to_string(mass_) + "; using 1");
        mass_ = 1.0f;
    }
    for (float* drag : {&drag_, &angularDrag_}) {
        if (!(*drag >= 0) || !std::isfinite(*drag)) {
            Log::Error("Rigidbody on '" + entityName() + "': drag must be 0 or more, got " +
                       std::to_string(*drag) + "; using 0");
            *drag = 0.0f;
        }
    }
    // Drops bits that do not belong to a known constraint.
    constraints_ = constraints_ & RigidbodyConstraints::FreezeAll;
    if (collisionGroup_ < 0) {
        Log::Error("Rigidbody on '" + entityName() + "': collisionGroup must be 0 or more, got " +
                   std::to_string(collisionGroup_) + "; using 0");
        collisionGroup_ = 0;
    }
    body_->setUserIndex3(collisionGroup_);
}

void Rigidbody::OnEnable() {
    physics_ = &world().System<PhysicsWorld>();
    // Motion from before the body was disabled, and forces given to it meanwhile, do not carry
    // over.
    ResetMotion();
    ApplyFactors();
    physics_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // physics_ is null when the world has already let go of the body.
    if (physics_) physics_->RemoveBody(*this);
}

// ---- settings -----------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0) || !std::isfinite(mass))
        throw ArgumentOutOfRangeError("The mass of the Rigidbody on '" + entityName() +
                                      "' must be above 0, got " + std::to_string(mass));
    mass_ = mass;
    // Mass also sets the inertia and each collider's share, so it reaches Bullet through
    // UpdateMassProperties, not here.
    MarkDirty();
}

void Rigidbody::SetDrag(float drag) {
    RequireNonNegative(drag, "drag", *this);
    drag_ = drag;
    // Bullet's damping depends on the step length. No step is negative, so PrepareStep sees a
    // mismatch and computes it again.
    dampingStep_ = -1.0f;
}

void Rigidbody::SetAngularDrag(float drag) {
    RequireNonNegative(drag, "angular drag", *this);
    angularDrag_ = drag;
    dampingStep_ = -1.0f;
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (physics_) ApplyGravity(physics_->gravity());
    // A sleeping body would otherwise stay hanging where it is.
    if (value) WakeUp();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    MarkDirty();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    ApplyFactors();
}

void Rigidbody::SetNeverSleep(bool value) {
    neverSleep_ = value;
    // The forced call is needed because Bullet's ordinary setter refuses to leave
    // DISABLE_DEACTIVATION. The second branch touches just that state, so a body that is asleep
    // for other reasons stays asleep.
    if (value)
        body_->forceActivationState(DISABLE_DEACTIVATION);
    else if (body_->getActivationState() == DISABLE_DEACTIVATION)
        body_->forceActivationState(ACTIVE_TAG);
}

void Rigidbody::SetCollisionGroup(int group) {
    if (group < 0)
        throw ArgumentOutOfRangeError("The collision group of the Rigidbody on '" + entityName() +
                                      "' must be 0 or more, got " + std::to_string(group));
    if (group == collisionGroup_) return;
    collisionGroup_ = group;
    body_->setUserIndex3(group);
    if (!inWorld_) return;
    // The broadphase keeps the pairs it has and never looks again at the ones it skipped:
    // joining afresh asks the filter about every overlap.
    physics_->RemoveObject(*body_);
    physics_->AddObject(*body_);
}

void Rigidbody::MarkDirty() {
    // Outside a world there is no list to join, and the flag is enough: Flush runs
    // UpdateMassProperties on every body it brings in.
    if (physics_)
        physics_->QueueDirty(*this);
    else
        dirty_ = true;
}

// ---- motion -------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
    return ToVec3(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    RequireFinite(velocity, "velocity", *this);
    // The factor is 0 on frozen axes: (3, 4, 5) with Y frozen becomes (3, 0, 5). Bullet applies
    // factors to forces and impulses but not to a velocity set directly.
    body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
    if (inWorld_ && velocity != Vec3(0, 0, 0)) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return ToVec3(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    RequireFinite(angularVelocity, "angular velocity", *this);
    body_->setAngularVelocity(ToBt(angularVelocity) * body_->getAngularFactor());
    if (inWorld_ && angularVelocity != Vec3(0, 0, 0)) body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    RequireFinite(force, "force", *this);
    // Forces add up by mode until PrepareStep applies and clears them, so several calls between
    // two steps count together. A kinematic body drops them, though a bad value still throws.
    if (isKinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        pendingForce_ += force;
        break;
    case ForceMode::Impulse:
        pendingImpulse_ += force;
        break;
    case ForceMode::VelocityChange:
        pendingVelocity_ += force;
        break;
    }
    hasPending_ = true;
}

Vec3 Rigidbody::centerOfMass() const {
    // A collider enabled a moment ago joins at the next step; the answer should count it now.
    if (physics_) physics_->Flush();
    return center_;
}

void Rigidbody::SetCenterOfMass(const Vec3& localPoint) {
    RequireFinite(localPoint, "centre of mass", *this);
    // Keeps UpdateMassProperties from replacing the point with the computed one. The body's pose
    // moves to the new centre in the same rebuild.
    customCenter_ = true;
    center_ = localPoint;
    MarkDirty();
}

void Rigidbody::ResetCenterOfMass() {
    customCenter_ = false;
    MarkDirty();
}

Vec3 Rigidbody::position() const {
    if (!inWorld_) return entity().transform().position();
    const btTransform& b = body_->getWorldTransform();
    // Undoes the offset to the centre of mass. With centre (1, 0, 0), a quarter turn about Z and
    // the body at (5, 1, 0), the rotated centre is (0, 1, 0) and the entity is at (5, 0, 0).
    return ToVec3(b.getOrigin()) - ToQuat(b.getRotation()) * center_;
}

Quat Rigidbody::rotation() const {
    if (!inWorld_) return entity().transform().rotation();
    return ToQuat(body_->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(const Vec3& position) {
    RequireFinite(position, "position", *this);
    // Means the entity's origin, not the centre of mass. A second call before the step replaces
    // the first.
    move_ = position;
    hasMove_ = true;
}

void Rigidbody::WakeUp() {
    if (inWorld_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::ResetMotion() {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    pendingForce_ = pendingImpulse_ = pendingVelocity_ = Vec3(0, 0, 0);
    hasPending_ = hasMove_ = movedKinematic_ = false;
    preStepVelocity_ = Vec3(0, 0, 0);
}

// ---- applying settings to Bullet ----------------------------------------------------------

void Rigidbody::ApplyDamping(float step) {
    // The formula divides by the step, so a step of 0 must not reach it.
    if (!(step > 0)) return;
    body_->setDamping(BulletDamping(drag_, step), BulletDamping(angularDrag_, step));
    dampingStep_ = step;
}

void Rigidbody::ApplyGravity(const Vec3& gravity) {
    // Bullet stores the result as a force for the mass the body has now.
    body_->setGravity(useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
}

void Rigidbody::ApplyFactors() {
    auto free = [&](RigidbodyConstraints flag) { return HasAll(constraints_, flag) ? 0.0f : 1.0f; };
    btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                     free(RigidbodyConstraints::FreezePositionY),
                     free(RigidbodyConstraints::FreezePositionZ));
    btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                      free(RigidbodyConstraints::FreezeRotationY),
                      free(RigidbodyConstraints::FreezeRotationZ));
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    // Bullet's gyroscopic term turns a spinning body about every axis, frozen ones included.
    int flags = body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (angular == btVector3(1, 1, 1)) flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body_->setFlags(flags);
    // The factors restrain what is added from now on. Speed the body already has along a newly
    // frozen axis would carry on unless it is removed here.
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
}

void Rigidbody::ApplyMotionType() {
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (isKinematic_) {
        // The order matters: a mass of 0 makes Bullet set the static flag, and the next line
        // replaces the flags with kinematic alone. With no inverse mass, contacts cannot push the
        // body.
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Left where it is, it falls asleep as a dynamic body would; every move wakes it.
        body_->forceActivationState(neverSleep_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body_->setDeactivationTime(0);
        body_->setUserIndex(kKinematic);
    } else {
        // The mass is still to be set by the caller, which does so after this returns.
        body_->setCollisionFlags(flags);
        if (neverSleep_)
            body_->forceActivationState(DISABLE_DEACTIVATION);
        else if (body_->getActivationState() == DISABLE_DEACTIVATION)
            body_->forceActivationState(ACTIVE_TAG);
        body_->setUserIndex(kDynamic);
    }
}

btCollisionShape* Rigidbody::SingleShapeOrNull() const {
    // One solid collider sitting at the centre of mass, unturned: the body can use its shape
    // directly, which Bullet handles faster than a compound.
    const Collider* only = nullptr;
    for (const auto& ref : colliders_) {
        const Collider* c = ref.Get();
        if (!c || c->role_ != Collider::Role::Part) continue;
        // A second solid needs the compound. Followers were skipped above and do not count.
        if (only) return nullptr;
        only = c;
    }
    if (!only) return nullptr;
    Vec3 offset = only->localPosition_ - center_;
    const Quat& q = only->localRotation_;
    // Compares |w| with 1 because q and -q are the same rotation. A custom centre of mass away
    // from the collider also fails here, as a bare shape cannot be offset.
    if (glm::dot(offset, offset) > 1e-12f || std::abs(q.w) < 1.0f - 1e-7f) return nullptr;
    return only->shape();
}

void Rigidbody::RebuildShape() {
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    compound_->recalculateLocalAabb();
    for (const auto& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c || c->role_ != Collider::Role::Part) continue;
        // Child poses are relative to the centre of mass, since that is where the body's own pose
        // sits. The compound is filled even when a single shape ends up in use.
        compound_->addChildShape(Pose(c->localPosition_ - center_, c->localRotation_), c->shape());
    }
    btCollisionShape* use = SingleShapeOrNull();
    if (!use) use = compound_.get();
    // Bullet picks a pair's contact algorithm by shape type, so what it cached for the old shape
    // must go when the shape is swapped. RemoveBody clears inWorld_ before it gets here, and the
    // cleanup is then skipped.
    if (body_->getCollisionShape() != use) {
        body_->setCollisionShape(use);
        if (inWorld_) physics_->CleanPairs(*body_);
    }
}

void Rigidbody::UpdateMassProperties() {
    // Runs in a fixed order: centre of mass, inertia, shape, motion type, mass, gravity, pose.
    // Each of these uses results from the ones before it.
    dirty_ = false;
    // Each solid collider carries mass in proportion to its volume.
    float total = 0;
    int solids = 0;
    Vec3 weighted(0, 0, 0), plain(0, 0, 0);
    childColliders_ = followers_ = false;
    for (const auto& ref : colliders_) {
        const Collider* c = ref.Get();
        if (!c) continue;
        if (&c->entity() != &entity()) childColliders_ = true;
        if (c->role_ == Collider::Role::Follower) followers_ = true;
        if (c->role_ != Collider::Role::Part) continue;
        float v = c->Volume(c->scale_);
        total += v;
        weighted += v * c->localPosition_;
        plain += c->localPosition_;
        ++solids;
    }
    // Volumes 1 and 3 at x = 0 and x = 4 put the centre at (0 + 12) / 4 = 3. If the volumes add up
    // to 0 the plain average avoids dividing by zero, and without solids the entity's origin
    // serves.
    if (!customCenter_)
        center_ = solids == 0 ? Vec3(0, 0, 0)
                  : total > 0 ? weighted / total
                              : plain / float(solids);

    // Inertia about the centre of mass; Bullet keeps only its diagonal.
    glm::mat3 tensor(0.0f);
    for (const auto& ref : colliders_) {
        const Collider* c = ref.Get();
        if (!c || c->role_ != Collider::Role::Part) continue;
        // Of mass 8, the two colliders in that example get 2 and 6.
        float share = total > 0 ? c->Volume(c->scale_) / total : 1.0f / float(solids);
        float m = mass_ * share;
        btVector3 local;
        c->shape()->calculateLocalInertia(m, local);
        glm::mat3 r = glm::mat3_cast(c->localRotation_);
        glm::mat3 diagonal(0.0f);
        diagonal[0][0] = local.x();
        diagonal[1][1] = local.y();
        diagonal[2][2] = local.z();
        Vec3 d = c->localPosition_ - center_;
        // Turns the collider's own inertia into the body's axes, then moves it to the common
        // centre (parallel axis theorem). In the example, mass 2 at distance 3 adds 18 and mass 6
        // at distance 1 adds 6 about Y and Z, and nothing about X.
        tensor += r * diagonal * glm::transpose(r) +
                  m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    btVector3 inertia = solids == 0 ? btVector3(mass_, mass_, mass_) / 6.0f
                                    : btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);

    // Has to follow the new center_, which the child poses are measured from.
    RebuildShape();
    // Bullet sorts a body by its motion type when it is added, so a change between dynamic and
    // kinematic takes it out before the flags change and puts it back after.
    bool typeChanges = inWorld_ && body_->isKinematicObject() != isKinematic_;
    if (typeChanges) physics_->RemoveObject(*body_);
    ApplyMotionType();
    if (!isKinematic_) body_->setMassProps(mass_, inertia);
    body_->updateInertiaTensor();
    // Follows the mass, because the stored gravity force depends on it.
    if (physics_) ApplyGravity(physics_->gravity());
    // A shifted centre moves the body's pose although the entity has not moved.
    PlaceBody();
    if (typeChanges) {
        physics_->AddObject(*body_);
        // A kinematic body asleep where it was left falls (or is pushed) from there.
        if (!isKinematic_) body_->activate(true);
    }
    // The world does not refresh the bounds of sleeping objects, and this one may have changed
    // size.
    if (inWorld_) physics_->bullet().updateSingleAabb(body_.get());
}

// ---- keeping entity and body in step ------------------------------------------------------

void Rigidbody::PlaceBody() {
    const Transform& t = entity().transform();
    Quat q = t.rotation();
    // Stored even when the position turns out not to be finite, so the error is logged once per
    // change and not at each sync.
    stamp_ = t.changeStamp();
    if (!Finite(t.position())) {
        Log::Error("Rigidbody on '" + entityName() +
                   "' was moved to a position that is not finite; ignored");
        return;
    }
    btTransform pose = Pose(t.position() + q * center_, q);
    body_->setWorldTransform(pose);
    // Setting both poses makes this a jump, from which Bullet derives no velocity.
    body_->setInterpolationWorldTransform(pose);
    for (const auto& ref : colliders_)
        if (Collider* c = ref.Get()) c->stamp_ = c->entity().transform().changeStamp();
    MoveFollowers();
}

bool Rigidbody::SyncFromEntity() {
    const Transform& t = entity().transform();
    // WriteBack stores the stamp of its own change, so a simulated move does not come back here as
    // a teleport.
    bool moved = t.changeStamp() != stamp_;
    if (!moved && !childColliders_) return false;
    bool reshaped = false;
    if (moved) {
        stamp_ = t.changeStamp();
        if (!Finite(t.position())) {
            Log::Error("Rigidbody on '" + entityName() +
                       "' was moved to a position that is not finite; ignored");
            return false;
        }
        // A scale change reshapes the colliders on this entity.
        for (const auto& ref : colliders_) {
            Collider* c = ref.Get();
            if (!c || &c->entity() != &entity() || !c->ScaleChanged()) continue;
            // The shape comes first, then the local pose.
            c->Rebuild();
            c->ComputeLocalPose(entity());
            reshaped = true;
        }
        Quat q = t.rotation();
        btTransform pose = Pose(t.position() + q * center_, q);
        body_->setWorldTransform(pose);
        // A teleport: the body keeps its velocity. A kinematic body gets the velocity of the
        // move from Bullet.
        if (!isKinematic_) body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
    }
    if (childColliders_) {
        // Colliders on child entities moved by code move within the body.
        for (const auto& ref : colliders_) {
            Collider* c = ref.Get();
            if (!c || &c->entity() == &entity()) continue;
            uint32_t s = c->entity().transform().changeStamp();
            if (s == c->stamp_) continue;
            c->stamp_ = s;
            // A new stamp alone does not prove that the child moved within the body, so the old
            // pose is kept for comparison. Differences below the tolerances do not cost a rebuild.
            Vec3 oldPosition = c->localPosition_;
            Quat oldRotation = c->localRotation_;
            bool scaled = c->ScaleChanged();
            if (scaled) c->Rebuild();
            c->ComputeLocalPose(entity());
            Vec3 d = c->localPosition_ - oldPosition;
            if (scaled || glm::dot(d, d) > 1e-10f ||
                std::abs(glm::dot(oldRotation, c->localRotation_)) < 1.0f - 1e-6f)
                reshaped = true;
        }
    }
    // Sync runs FlushDirty once its loops are done, so the new shape is in place before Bullet
    // uses it.
    if (reshaped) physics_->QueueDirty(*this);
    if (moved || reshaped) MoveFollowers();
    return moved || reshaped;
}

void Rigidbody::MoveFollowers() {
    if (!followers_) return;
    const btTransform& pose = body_->getWorldTransform();
    for (const auto& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c || c->role_ != Collider::Role::Follower || !c->object_) continue;
        // Uses the same offset from the centre of mass as the children of the compound, so
        // triggers and solids of one body stay in line.
        c->object_->setWorldTransform(pose * Pose(c->localPosition_ - center_, c->localRotation_));
    }
}

void Rigidbody::PrepareStep(float step) {
    if (dampingStep_ != step) ApplyDamping(step);
    // Remembered for WriteBack, since a body can fall asleep during the step and its last movement
    // must still reach the entity.
    wasActive_ = body_->isActive();
    if (isKinematic_) {
        if (hasMove_) {
            btTransform pose = body_->getWorldTransform();
            // Turns the wanted entity position into one for the centre of mass. The interpolation
            // pose is left alone on purpose: Bullet takes a kinematic body's velocity from the
            // gap, so 0.1 units in a step of 0.02 reads as 5 per second.
            pose.setOrigin(ToBt(move_) + pose.getBasis() * ToBt(center_));
            body_->setWorldTransform(pose);
            body_->activate(true);
            hasMove_ = false;
            movedKinematic_ = true;
        }
        return;
    }
    if (hasMove_) {
        btTransform pose = body_->getWorldTransform();
        pose.setOrigin(ToBt(move_) + pose.getBasis() * ToBt(center_));
        body_->setWorldTransform(pose);
        // For a dynamic body both poses move, so the jump adds no speed.
        body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
        hasMove_ = false;
        wasActive_ = true;
    }
    if (hasPending_) {
        body_->activate(true);
        wasActive_ = true;
        const btVector3& factor = body_->getLinearFactor();
        // An impulse of 6 on mass 2 adds 3 to the speed; a velocity change is added as it is.
        // Frozen axes are masked by hand because the velocity is set directly, while
        // applyCentralForce masks its force itself.
        btVector3 dv =
            (ToBt(pendingImpulse_) * body_->getInvMass() + ToBt(pendingVelocity_)) * factor;
        body_->setLinearVelocity(body_->getLinearVelocity() + dv);
        body_->applyCentralForce(ToBt(pendingForce_)); // Bullet integrates it over this step
        pendingForce_ = pendingImpulse_ = pendingVelocity_ = Vec3(0, 0, 0);
        hasPending_ = false;
    }
    // Taken after the pending changes and before the solver acts on contacts.
    preStepVelocity_ = ToVec3(body_->getLinearVelocity());
}

void Rigidbody::WriteBack() {
    if (isKinematic_) {
        // A kinematic body moved through its entity has nothing to write back; just a MovePosition
        // changed the body first.
        if (!movedKinematic_) return;
        movedKinematic_ = false;
    } else if (!wasActive_ && !body_->isActive()) {
        return;
    }
    // Reached by a dynamic body that was awake on either side of the step. One that slept through
    // it returns above, which leaves its entity's change stamp alone.
    const btTransform& pose = body_->getWorldTransform();
    Quat q = ToQuat(pose.getRotation());
    Transform& t = entity().transform();
    t.SetPositionAndRotation(ToVec3(pose.getOrigin()) - q * center_, q);
    stamp_ = t.changeStamp();
    if (childColliders_)
        for (const auto& ref : colliders_)
            if (Collider* c = ref.Get()) c->stamp_ = c->entity().transform().changeStamp();
    // Followers are separate Bullet objects, so the step did not carry them along with the body.
    MoveFollowers();
}

// Gives the speed at which the body came into a contact. After the step the solver has already
// taken it away: a body landing at 5 units per second may read 0 by then, while preStepVelocity_
// still holds the 5.
Vec3 Rigidbody::ContactVelocity() const {
    // Bullet derives a kinematic body's velocity from its move during the step.
    return isKinematic_ ? ToVec3(body_->getLinearVelocity()) : preStepVelocity_;
}

} // namespace engine

// The strings name the fields to the type registry independently of the member names. Access goes
// through member pointers and so past the checks in the setters, which is why OnCreate tests the
// values again.
HG_COMPONENT(engine::Rigidbody) {
    t.Field("mass", &engine::Rigidbody::mass_);
    t.Field("drag", &engine::Rigidbody::drag_);
    t.Field("angularDrag", &engine::Rigidbody::angularDrag_);
    t.Field("useGravity", &engine::Rigidbody::useGravity_);
    t.Field("isKinematic", &engine::Rigidbody::isKinematic_);
    t.Field("constraints", &engine::Rigidbody::constraints_);
    t.Field("neverSleep", &engine::Rigidbody::neverSleep_);
    t.Field("collisionGroup", &engine::Rigidbody::collisionGroup_);
}
