/*
 * Rains confetti for a limited time after a win. Play starts the clock and drops the first burst;
 * OnUpdate then turns elapsed time into whole pieces, and Drop emits them across the camera's
 * view. A further win during the rain restarts the clock instead of adding to it.
 */
#include "effects/WinConfetti.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "flow/MainCamera.h"
#include "framework/GlobalEvent.h"

#include <algorithm>

HG_COMPONENT(Effects::WinConfetti) {
    using Effects::WinConfetti;
    t.Field("onWin", &WinConfetti::onWin);
    t.Field("confetti", &WinConfetti::confetti);
    t.Field("seconds", &WinConfetti::seconds);
    t.Field("rate", &WinConfetti::rate);
    t.Field("burst", &WinConfetti::burst);
    t.Field("distance", &WinConfetti::distance);
    t.Field("top", &WinConfetti::top);
    t.Field("randomSeed", &WinConfetti::randomSeed);
}

namespace Effects {

void WinConfetti::OnCreate() {
    rng_.Seed(randomSeed);
}

void WinConfetti::OnEnable() {
    if (auto* channel = onWin.Get()) channel->AddListener<&WinConfetti::Play>(this);
}

void WinConfetti::OnDisable() {
    if (auto* channel = onWin.Get()) channel->RemoveListener<&WinConfetti::Play>(this);
    // Stops the rain for good, so enabling again doesn't resume it.
    left_ = 0;
}

void WinConfetti::Play() {
    left_ = seconds;
    carry_ = 0;
    Drop(burst);
}

void WinConfetti::OnUpdate() {
    if (left_ <= 0) return;
    const float dt = world().time().deltaTime;
    left_ -= dt;
    carry_ += std::max(rate, 0.0f) * dt;
    // Fractions are kept for later frames: at rate 120 and 0.016 s, 1.92 gives 1 piece and carries
    // 0.92, so the next frame gives 2.
    const int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    Drop(n);
}

void WinConfetti::Drop(int count) {
    engine::ParticleSystem* ps = confetti.Get();
    const engine::Camera* cam = MainCamera::instanceCamera.Get();
    // Pieces due without a camera or system are lost, not postponed.
    if (!ps || !cam) return;
    for (int i = 0; i < count; ++i)
        ps->EmitAt(cam->ViewportToWorldPoint({rng_.Value(), top, distance}), 1);
}

} // namespace Effects
