#include "engine/tween/Tweens.h"

#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/tween/TweenShapes.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine::Tweens {

namespace {

// What transform tweens read and write, on the entity (the tween's target).
Vec3 PositionOf(const Entity& e) {
    return e.transform().position();
}
void SetPositionOf(Entity& e, const Vec3& p) {
    e.transform().SetPosition(p);
}
Vec3 LocalPositionOf(const Entity& e) {
    return e.transform().localPosition();
}
void SetLocalPositionOf(Entity& e, const Vec3& p) {
    e.transform().SetLocalPosition(p);
}
Vec3 LocalScaleOf(const Entity& e) {
    return e.transform().localScale();
}
void SetLocalScaleOf(Entity& e, const Vec3& s) {
    e.transform().SetLocalScale(s);
}
Quat RotationOf(const Entity& e) {
    return e.transform().rotation();
}
void SetRotationOf(Entity& e, const Quat& q) {
    e.transform().SetRotation(q);
}
Quat LocalRotationOf(const Entity& e) {
    return e.transform().localRotation();
}
void SetLocalRotationOf(Entity& e, const Quat& q) {
    e.transform().SetLocalRotation(q);
}

const TweenAccessor* const kPosition =
    &tween_detail::kAccessor<Vec3, Entity, &PositionOf, &SetPositionOf>;
const TweenAccessor* const kLocalPosition =
    &tween_detail::kAccessor<Vec3, Entity, &LocalPositionOf, &SetLocalPositionOf>;
const TweenAccessor* const kLocalScale =
    &tween_detail::kAccessor<Vec3, Entity, &LocalScaleOf, &SetLocalScaleOf>;
const TweenAccessor* const kRotation =
    &tween_detail::kAccessor<Quat, Entity, &RotationOf, &SetRotationOf>;
const TweenAccessor* const kLocalRotation =
    &tween_detail::kAccessor<Quat, Entity, &LocalRotationOf, &SetLocalRotationOf>;

Vec4 AsVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

TweenSpec On(Transform& t, const TweenAccessor* accessor, TweenMode mode, float duration) {
    TweenSpec spec;
    spec.mode = mode;
    spec.target = Ref<Object>(static_cast<Object*>(&t.entity()));
    spec.accessor = accessor;
    spec.duration = duration;
    return spec;
}

Tween Start(Transform& t, const TweenSpec& spec) {
    return Tween(TweenSystem::Of(t.entity().world()).Create(spec));
}

Tween StartValue(const TweenSpec& spec) {
    return Tween(TweenSystem::Of(World::Current()).Create(spec));
}

Tween MoveAxis(Transform& t, const TweenAccessor* accessor, int axis, float to, float duration) {
    TweenSpec spec = On(t, accessor, TweenMode::Lerp, duration);
    spec.mask = static_cast<uint8_t>(1u << axis);
    spec.to[axis] = to;
    return Start(t, spec);
}

Tween Vector(Transform& t, const TweenAccessor* accessor, const Vec3& to, float duration) {
    TweenSpec spec = On(t, accessor, TweenMode::Lerp, duration);
    spec.to = Vec4(to, 0);
    return Start(t, spec);
}

Tween Shake(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
            bool fadeOut) {
    TweenSpec spec = On(t, kLocalPosition, TweenMode::Shake, duration);
    spec.params = Vec4(strength, std::clamp(randomness, 0.0f, 180.0f));
    spec.points = ShakePoints(duration, vibrato);
    spec.fadeOut = fadeOut;
    return Start(t, spec);
}

template <class V>
TweenSpec ValueSpec(const TweenTarget<V>& target, const Vec4& to, float duration) {
    if (!target.accessor())
        throw InvalidOperationError(
            "An empty TweenTarget was given; make one with TweenTarget::Of");
    TweenSpec spec;
    spec.target = target.object();
    spec.accessor = target.accessor();
    spec.to = to;
    spec.duration = duration;
    return spec;
}

} // namespace

Tween Move(Transform& t, const Vec3& to, float duration) {
    return Vector(t, kPosition, to, duration);
}
Tween MoveX(Transform& t, float to, float duration) {
    return MoveAxis(t, kPosition, 0, to, duration);
}
Tween MoveY(Transform& t, float to, float duration) {
    return MoveAxis(t, kPosition, 1, to, duration);
}
Tween MoveZ(Transform& t, float to, float duration) {
    return MoveAxis(t, kPosition, 2, to, duration);
}

Tween LocalMove(Transform& t, const Vec3& to, float duration) {
    return Vector(t, kLocalPosition, to, duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) {
    return MoveAxis(t, kLocalPosition, 0, to, duration);
}
Tween LocalMoveY(Transform& t, float to, float duration) {
    return MoveAxis(t, kLocalPosition, 1, to, duration);
}
Tween LocalMoveZ(Transform& t, float to, float duration) {
    return MoveAxis(t, kLocalPosition, 2, to, duration);
}

Tween Jump(Transform& t, const Vec3& to, float jumpPower, int jumps, float duration) {
    TweenSpec spec = On(t, kPosition, TweenMode::Jump, duration);
    spec.to = Vec4(to, 0);
    spec.params = Vec4(jumpPower, static_cast<float>(std::max(jumps, 1)), 0, 0);
    return Start(t, spec);
}

Tween LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up) {
    TweenSpec spec = On(t, kRotation, TweenMode::LookAt, duration);
    spec.to = Vec4(worldPoint, 0);
    spec.params = Vec4(up, 0);
    return Start(t, spec);
}

Tween Scale(Transform& t, const Vec3& to, float duration) {
    return Vector(t, kLocalScale, to, duration);
}
Tween Scale(Transform& t, float uniform, float duration) {
    return Vector(t, kLocalScale, Vec3(uniform), duration);
}

Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    TweenSpec spec = On(t, kLocalScale, TweenMode::Punch, duration);
    spec.to = Vec4(punch, 0);
    spec.params = Vec4(0, std::clamp(elasticity, 0.0f, 1.0f), 0, 0);
    spec.points = ShakePoints(duration, vibrato);
    return Start(t, spec);
}

Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        TweenSpec spec = On(t, kLocalRotation, TweenMode::EulerLerp, duration);
        spec.to = Vec4(eulerDegrees, 0);
        return Start(t, spec);
    }
    return LocalRotate(t, QuatFromEuler(eulerDegrees), duration);
}

Tween LocalRotate(Transform& t, const Quat& to, float duration) {
    TweenSpec spec = On(t, kLocalRotation, TweenMode::Slerp, duration);
    spec.to = AsVec4(glm::normalize(to));
    return Start(t, spec);
}

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Shake(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, fadeOut);
}

Tween To(const TweenTarget<float>& target, float to, float duration) {
    return StartValue(ValueSpec(target, Vec4(to, 0, 0, 0), duration));
}
Tween To(const TweenTarget<Vec3>& target, const Vec3& to, float duration) {
    return StartValue(ValueSpec(target, Vec4(to, 0), duration));
}
Tween To(const TweenTarget<Color>& target, const Color& to, float duration) {
    return StartValue(ValueSpec(target, Vec4(to.r, to.g, to.b, to.a), duration));
}
Tween Fade(const TweenTarget<Color>& target, float alpha, float duration) {
    TweenSpec spec = ValueSpec(target, Vec4(0, 0, 0, alpha), duration);
    spec.mask = 0b1000;
    return StartValue(spec);
}

Sequence NewSequence() {
    return Sequence(TweenSystem::Of(World::Current()).CreateSequence());
}

int Kill(const Object& target, bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Kill(target, complete) : 0;
}
int Kill(const Transform& target, bool complete) {
    return Kill(target.entity(), complete);
}

bool IsTweening(const Object& target) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsTweening(target);
}
bool IsTweening(const Transform& target) {
    return IsTweening(target.entity());
}

} // namespace engine::Tweens
