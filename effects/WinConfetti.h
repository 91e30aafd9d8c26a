// WinConfetti: when a level is won, confetti rains down in front of everything: for `seconds`,
// `rate` pieces a second (and `burst` at once) start along the top of the main camera's view,
// `distance` metres in front of it, each at a random place across (its own random numbers, from
// `randomSeed`), and fall with the confetti system's gravity and drag. The system is one drawn
// over the windows. Listens to the win channel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

#include <cstdint>

namespace My::Scriptables::Event {
class GlobalEvent;
}

namespace Effects {

class WinConfetti : public engine::Component {
public:
    engine::Ref<My::Scriptables::Event::GlobalEvent> onWin;
    engine::Ref<engine::ParticleSystem> confetti;
    float seconds = 1.5f;
    float rate = 120;
    int burst = 60;
    float distance = 10;
    // Viewport height the pieces start at (1: the top edge).
    float top = 1.05f;
    uint32_t randomSeed = 1;

    void Play();
    bool raining() const { return left_ > 0; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Drop(int count);

    engine::Rng rng_;
    float left_ = 0;
    float carry_ = 0;
};

} // namespace Effects
