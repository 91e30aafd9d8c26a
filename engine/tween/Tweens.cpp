/*
 * Turns each tween request into a TweenSetup and hands it to a TweenSystem, which does the
 * running; no tween state is kept here. Transform functions target the transform's entity and
 * start in that entity's world, while value tweens and sequences start in the current world. What
 * a setup's to and params mean depends on its mode, so each function packs them to suit the mode
 * it picks. Killing and querying go by target identity and never create a system.
 */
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

// The accessors have static storage, so a setup can point at them without owning them. Their
// thunks cast the target to Entity without a check, so they may only be paired with an entity, as
// On does.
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

// Keeps the x, y, z, w order of ValueTraits<Quat>::ToVec4; the Quat constructor used for the way
// back takes w first.
Vec4 AsVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The target is the entity, not the Transform, so one Kill on the entity matches its move, scale
// and rotation tweens alike. The mask stays 0, meaning every channel, unless the caller narrows
// it.
TweenSetup On(Transform& t, const TweenAccessor* accessor, TweenMode mode, float duration) {
    TweenSetup setup;
    setup.mode = mode;
    setup.target = Ref<Object>(static_cast<Object*>(&t.entity()));
    setup.accessor = accessor;
    setup.duration = duration;
    return setup;
}

Tween Start(Transform& t, const TweenSetup& setup) {
    return Tween(TweenSystem::Of(t.entity().world()).Create(setup));
}

// A value target is only known as an Object, which gives no world to start in here, so the current
// one is used.
Tween StartValue(const TweenSetup& setup) {
    return Tween(TweenSystem::Of(World::Current()).Create(setup));
}

Tween MoveAxis(Transform& t, const TweenAccessor* accessor, int axis, float to, float duration) {
    TweenSetup setup = On(t, accessor, TweenMode::Lerp, duration);
    // Bit i stands for component i: axis 1 gives 0b0010, so only y is driven and the zeros left in
    // the other components of to are not end values.
    setup.mask = static_cast<uint8_t>(1u << axis);
    setup.to[axis] = to;
    return Start(t, setup);
}

Tween Vector(Transform& t, const TweenAccessor* accessor, const Vec3& to, float duration) {
    TweenSetup setup = On(t, accessor, TweenMode::Lerp, duration);
    setup.to = Vec4(to, 0);
    return Start(t, setup);
}

// Has no end value: strength goes in params x, y and z, and randomness in w, held to 0 to 180, so
// 270 becomes 180.
Tween Shake(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
            bool fadeOut) {
    TweenSetup setup = On(t, kLocalPosition, TweenMode::Shake, duration);
    setup.params = Vec4(strength, std::clamp(randomness, 0.0f, 180.0f));
    setup.points = ShakePoints(duration, vibrato);
    setup.fadeOut = fadeOut;
    return Start(t, setup);
}

// Rejects a default-constructed target, whose accessor is null, before any record is made. The
// mode stays Lerp, which blends the channels in a straight line.
template <class V>
TweenSetup ValueSetup(const TweenTarget<V>& target, const Vec4& to, float duration) {
    if (!target.accessor())
        throw InvalidOperationError(
            "An empty TweenTarget was given; make one with TweenTarget::Of");
    TweenSetup setup;
    setup.target = target.object();
    setup.accessor = target.accessor();
    setup.to = to;
    setup.duration = duration;
    return setup;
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
    TweenSetup setup = On(t, kPosition, TweenMode::Jump, duration);
    setup.to = Vec4(to, 0);
    // The jump count travels as a float in params.y and is at least 1, so 0 or a negative count
    // still gives one jump.
    setup.params = Vec4(jumpPower, static_cast<float>(std::max(jumps, 1)), 0, 0);
    return Start(t, setup);
}

// The setup carries the point and the up vector rather than a finished rotation, so the LookAt
// mode has to derive the rotation from them.
Tween LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up) {
    TweenSetup setup = On(t, kRotation, TweenMode::LookAt, duration);
    setup.to = Vec4(worldPoint, 0);
    setup.params = Vec4(up, 0);
    return Start(t, setup);
}

Tween Scale(Transform& t, const Vec3& to, float duration) {
    return Vector(t, kLocalScale, to, duration);
}
Tween Scale(Transform& t, float uniform, float duration) {
    return Vector(t, kLocalScale, Vec3(uniform), duration);
}

// Here to holds the punch offset, not a final scale. Elasticity sits in params.y, limited to 0 to
// 1, and fadeOut keeps its default of true.
Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    TweenSetup setup = On(t, kLocalScale, TweenMode::Punch, duration);
    setup.to = Vec4(punch, 0);
    setup.params = Vec4(0, std::clamp(elasticity, 0.0f, 1.0f), 0, 0);
    setup.points = ShakePoints(duration, vibrato);
    return Start(t, setup);
}

Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    // Angles stay as Euler degrees in this mode because a quaternion cannot hold whole turns: 360
    // degrees about y is the same orientation as 0, so a Slerp to it would show no spin.
    if (mode == RotateMode::FastBeyond360) {
        TweenSetup setup = On(t, kLocalRotation, TweenMode::EulerLerp, duration);
        setup.to = Vec4(eulerDegrees, 0);
        return Start(t, setup);
    }
    return LocalRotate(t, QuatFromEuler(eulerDegrees), duration);
}

Tween LocalRotate(Transform& t, const Quat& to, float duration) {
    TweenSetup setup = On(t, kLocalRotation, TweenMode::Slerp, duration);
    // Slerp expects unit quaternions, so a caller's unnormalized one is scaled to length 1 first.
    setup.to = AsVec4(glm::normalize(to));
    return Start(t, setup);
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
    return StartValue(ValueSetup(target, Vec4(to, 0, 0, 0), duration));
}
Tween To(const TweenTarget<Vec3>& target, const Vec3& to, float duration) {
    return StartValue(ValueSetup(target, Vec4(to, 0), duration));
}
Tween To(const TweenTarget<Color>& target, const Color& to, float duration) {
    return StartValue(ValueSetup(target, Vec4(to.r, to.g, to.b, to.a), duration));
}
Tween Fade(const TweenTarget<Color>& target, float alpha, float duration) {
    // The zero colour channels are placeholders. Mask 0b1000 selects component 3, which
    // ValueTraits<Color> maps to alpha, so red, green and blue stay out of the tween.
    TweenSetup setup = ValueSetup(target, Vec4(0, 0, 0, alpha), duration);
    setup.mask = 0b1000;
    return StartValue(setup);
}

Sequence NewSequence() {
    return Sequence(TweenSystem::Of(World::Current()).CreateSequence());
}

// Without a current world or a tween system there is nothing to end, so the result is 0.
int Kill(const Object& target, bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Kill(target, complete) : 0;
}
// Forwards to the entity because On records that as the target; the Transform itself would match
// no tween started here.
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
