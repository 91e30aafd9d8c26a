/*
 * Turns hits on the loaded level's gates into a fading offset of the main camera's view. The state
 * hangs on age_, the time since the last shake began: a shake runs while it is below seconds, and
 * 1e9 stands for rest. Shake restarts it, OnUpdate advances it and writes the offset, and Settle
 * ends it early when a level loads or the component is disabled.
 */
#include "effects/CameraShake.h"

#include "enemies/GateHealth.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "flow/LevelManager.h"
#include "flow/MainCamera.h"

#include <algorithm>
#include <cmath>

HG_COMPONENT(Effects::CameraShake) {
    using Effects::CameraShake;
    t.Field("levelManager", &CameraShake::levelManager);
    t.Field("amplitude", &CameraShake::amplitude);
    t.Field("seconds", &CameraShake::seconds);
    t.Field("frequency", &CameraShake::frequency);
    t.Field("minInterval", &CameraShake::minInterval);
    t.Field("randomSeed", &CameraShake::randomSeed);
}

namespace Effects {

using My::Characters::Enemy::GateHealth;

void CameraShake::OnCreate() {
    rng_.Seed(randomSeed);
    gates_.reserve(16);
    if (LevelManager* levels = levelManager.Get())
        levels->OnLevelLoaded.Add<&CameraShake::LevelLoaded>(this);
}

void CameraShake::LevelLoaded() {
    Settle();
    const Level* level = levelManager->CurrentLevel().Get();
    if (!level) return;
    gates_.clear();
    level->entity().GetComponentsInChildren(gates_, true);
    for (GateHealth* gate : gates_)
        gate->OnHit.AddListener<&CameraShake::Shake>(this);
}

void CameraShake::Shake() {
    // With the defaults a shake ends at 0.25 s, and further hits are ignored until 0.4 s.
    if (!isActiveAndEnabled() || age_ < minInterval) return;
    age_ = 0;
    turn_ = 0;
    from_ = engine::Vec3(0);
    const float a = rng_.Range(0.0f, 6.2831853f);
    to_ = engine::Vec3(std::cos(a), std::sin(a), 0);
}

void CameraShake::OnUpdate() {
    // Taken before the age advances, so the frame in which the shake runs out is noticed and the
    // offset is cleared once.
    const bool was = shaking();
    age_ = std::min(age_ + world().time().deltaTime, 1e9f);
    if (!was) return;
    engine::Camera* cam = MainCamera::instanceCamera.Get();
    if (!cam) return;
    if (!shaking()) {
        cam->viewOffset = engine::Vec3(0);
        return;
    }
    // From one random direction to the next, `frequency` turns a second, weakening to nothing.
    const float period = frequency > 0 ? 1 / frequency : seconds;
    turn_ += world().time().deltaTime;
    // A long frame can span several turns: at 25 a second a turn lasts 0.04 s, so 0.1 s passes two
    // and leaves 0.02 s.
    while (turn_ >= period) {
        turn_ -= period;
        from_ = to_;
        const float a = rng_.Range(0.0f, 6.2831853f);
        to_ = engine::Vec3(std::cos(a), std::sin(a), 0);
    }
    // Halfway through, fade is 0.5 and its square 0.25, so 0.12 m has shrunk to 0.03 m.
    const float fade = 1 - age_ / seconds;
    const engine::Vec3 dir = from_ + (to_ - from_) * (turn_ / period);
    cam->viewOffset = dir * (amplitude * fade * fade);
}

void CameraShake::OnDisable() {
    Settle();
}

void CameraShake::Settle() {
    if (shaking())
        if (engine::Camera* cam = MainCamera::instanceCamera.Get())
            cam->viewOffset = engine::Vec3(0);
    age_ = 1e9f;
}

} // namespace Effects
