/*
 * Plays a two-step scale tween on an icon; the caller's sequence handle is the only state kept
 * between calls.
 */
#include "ui/coins/CounterPunch.h"

#include "engine/tween/Tweens.h"

namespace UI {

void CounterPunch::Play(engine::Transform& icon, engine::Sequence& running) {
    // Killed before the scale is reset, so the old tween cannot write over it.
    running.Kill();
    icon.SetLocalScale(engine::Vec3(1));
    running = engine::Tweens::NewSequence();
    running.Append(engine::Tweens::Scale(icon, kPeak, kRise).SetEase(engine::Ease::OutQuint))
        .Append(engine::Tweens::Scale(icon, 1.0f, kFall));
}

} // namespace UI
