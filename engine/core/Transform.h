// An entity's place: local position, rotation and scale under its parent, with the world
// values derived on demand and cached until something above changes. A set marks the transform
// and everything below it changed (their stamps, their watches); the world matrix and its
// inverse are computed again only when read after such a change. Setting a root transform's
// position or local values is a few stores, inline.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace engine {

class Entity;

class Transform {
public:
    explicit Transform(Entity& owner) : owner_(&owner) {}

    Entity& entity() const { return *owner_; }
    Transform* parent() const { return parent_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkWorldDirty();
    }
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkWorldDirty();
    }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // Read without building the world matrix when it is stale: the same arithmetic as its
    // translation column and its rotation, so the values are the matrix's to the last bit.
    Vec3 position() const {
        if (!dirty_) return Vec3(world_[3]);
        // The local matrix's translation column holds the local position (a zero as +0).
        const Vec3 local = localPosition_ + Vec3(0.0f);
        if (!parent_) return local;
        const Mat4& p = parent_->localToWorldMatrix();
        return Vec3(p[0] * local.x + p[1] * local.y + p[2] * local.z + p[3] * 1.0f);
    }
    Quat rotation() const {
        if (!dirty_) return worldRotation_;
        return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        MarkWorldDirty();
    }
    void SetRotation(const Quat& q) {
        localRotation_ = LocalRotationFor(q);
        MarkWorldDirty();
    }
    // One change for both (one stamp, one walk below).
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        localRotation_ = LocalRotationFor(q);
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        MarkWorldDirty();
    }
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    const Mat4& localToWorldMatrix() const {
        if (dirty_) Recompute();
        return world_;
    }
    const Mat4& worldToLocalMatrix() const {
        if (inverseDirty_) RecomputeInverse();
        return inverse_;
    }
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
    Vec3 InverseTransformPoint(const Vec3& p) const {
        return Vec3(worldToLocalMatrix() * Vec4(p, 1));
    }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns by Euler degrees about the local axes.
    void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * QuatFromEuler(degrees)); }
    void LookAt(const Vec3& worldTarget, const Vec3& up = kUp);

    // Bumped whenever this transform's world placement changes (its own set or a parent's);
    // the physics bridge compares it to tell a teleport from its own write-back.
    uint32_t changeStamp() const { return changeStamp_; }

    // A counter shared by the transforms a cache keeps positions of (and the cache): bumped,
    // beside each one's own stamp, whenever one of them moves (or a parent does) and when its
    // entity is destroyed, so the cache sees at one compare that nothing moved. A transform is
    // watched by one counter at a time.
    using Watch = std::shared_ptr<uint32_t>;
    const Watch& watch() const { return watch_; }
    void SetWatch(Watch counter) { watch_ = std::move(counter); }

private:
    friend class Entity;
    friend class World;
    void MarkWorldDirty() {
        ++changeStamp_;
        if (watch_) ++*watch_;
        dirty_ = inverseDirty_ = true;
        if (childCount_ != 0) MarkChildrenDirty();
    }
    void MarkChildrenDirty();
    void Recompute() const;
    void RecomputeInverse() const;
    Quat LocalRotationFor(const Quat& worldRotation) const;
    // Its entity is going: the watch hears of it a last time.
    void LeaveWatch() {
        if (watch_) ++*watch_;
        watch_.reset();
    }

    // What a set touches first, together (a move is one or two cache lines).
    Transform* parent_ = nullptr; // the parent entity's, kept by Entity
    Watch watch_;
    Vec3 localPosition_{0, 0, 0};
    uint32_t changeStamp_ = 0;
    uint32_t childCount_ = 0; // the owner's children, kept by Entity
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    Entity* owner_;
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Mat4 world_{1.0f};
    mutable Mat4 inverse_{1.0f};
};

} // namespace engine
