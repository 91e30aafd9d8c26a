/*
 * Fills the cached world values on demand. A set marks this transform and everything below it
 * dirty, and a later matrix read recomputes here, climbing through stale parents first.
 */
#include "engine/core/Transform.h"

#include "engine/core/Entity.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::MarkChildrenDirty() {
    for (Entity* child : owner_->children())
        child->transform().MarkWorldDirty();
}

void Transform::Recompute() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (const Transform* p = parent_) {
        world_ = p->localToWorldMatrix() * local;
        // Normalizing at each level keeps rounding error from growing down a deep hierarchy.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::RecomputeInverse() const {
    inverse_ = glm::inverse(localToWorldMatrix());
    inverseDirty_ = false;
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}

Quat Transform::LocalRotationFor(const Quat& q) const {
    // World is parent times local, so the parent's inverse goes on the left: parent 90° and q 120°
    // about one axis give local 30°.
    return parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

} // namespace engine
