// Starting tweens. Transform tweens target the transform's entity: Kill(entity) or
// Kill(transform) stops them, and they end silently when the entity is destroyed. Every tween
// starts with the default out-quad easing, game time, one loop and no delay.
//
//   Tweens::Move(transform(), goal, 0.6f).SetEase(Ease::InBack);
//   Tweens::Jump(transform(), landing, height, 1, duration).OnComplete<&Bullet::Land>(this);
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(icon, 1.15f, 0.1f).SetEase(Ease::OutQuint))
//    .Append(Tweens::Scale(icon, 1.0f, 0.3f));
//   Tweens::Kill(transform());
#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

enum class RotateMode : uint8_t {
    Fast,          // the shorter way to the end rotation
    FastBeyond360, // Euler angles interpolated as given (720 about y turns twice)
};

namespace Tweens {

// World position: whole, or one coordinate (the others stay free for other tweens).
Tween Move(Transform& transform, const Vec3& to, float duration);
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
// Local position.
Tween LocalMove(Transform& transform, const Vec3& to, float duration);
Tween LocalMoveX(Transform& transform, float to, float duration);
Tween LocalMoveY(Transform& transform, float to, float duration);
Tween LocalMoveZ(Transform& transform, float to, float duration);

// World position to `to` along `jumps` hops that rise `jumpPower` above the straight line.
Tween Jump(Transform& transform, const Vec3& to, float jumpPower, int jumps, float duration);

// World rotation toward a world point (fixed at the start), forward along the line to it.
Tween LookAt(Transform& transform, const Vec3& worldPoint, float duration, const Vec3& up = kUp);

// Local scale.
Tween Scale(Transform& transform, const Vec3& to, float duration);
Tween Scale(Transform& transform, float uniform, float duration);
// Swings the local scale by `punch` and back, `vibrato` swings per second, each return
// overshooting by `elasticity` (0..1) of the swing; ends at the starting scale.
Tween PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1);

// Local rotation.
Tween LocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const Quat& to, float duration);

// Shakes the local position around where it stands: `vibrato` turns per second, each turn
// straying up to `randomness` degrees from straight back; with `fadeOut` the turns weaken.
// Ends exactly at the starting position.
Tween ShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

// Values of other objects, through an adaptor (see TweenTarget.h).
Tween To(const TweenTarget<float>& target, float to, float duration);
Tween To(const TweenTarget<Vec3>& target, const Vec3& to, float duration);
Tween To(const TweenTarget<Color>& target, const Color& to, float duration);
// Only the alpha of a colour; red, green and blue stay free.
Tween Fade(const TweenTarget<Color>& target, float alpha, float duration);

// An empty sequence to fill with Append, Join, Insert, intervals and callbacks.
Sequence NewSequence();

// Ends every tween and sequence targeting `target` (not the tweens inside sequences); with
// `complete`, each first jumps to its end and fires OnComplete. Returns how many ended.
int Kill(const Object& target, bool complete = false);
int Kill(const Transform& target, bool complete = false);
bool IsTweening(const Object& target);
bool IsTweening(const Transform& target);

} // namespace Tweens

} // namespace engine
