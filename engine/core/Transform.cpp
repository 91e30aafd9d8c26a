#include "engine/core/Transform.h"

#include "engine/core/Entity.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    Entity* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::MarkWorldDirty() {
    ++changeStamp_;
    if (watch_) ++*watch_;
    dirty_ = true;
    for (Entity* child : owner_->children())
        child->transform().MarkWorldDirty();
}

void Transform::Recompute() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (const Transform* p = parent()) {
        world_ = p->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) Recompute();
    return world_;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkWorldDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkWorldDirty();
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    if (dirty_) Recompute();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
    if (const Transform* par = parent())
        localPosition_ = par->InverseTransformPoint(p);
    else
        localPosition_ = p;
    MarkWorldDirty();
}

void Transform::SetRotation(const Quat& q) {
    if (const Transform* par = parent())
        localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

} // namespace engine
