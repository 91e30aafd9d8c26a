// CameraShake: a short shake of the main camera's view whenever a gate of the current level is
// hit. It shifts the camera's view offset, never its transform, so the framing that places the
// camera is not disturbed. The shake lasts `seconds`, strays up to `amplitude` metres, fading,
// and turns `frequency` times a second; hits within `minInterval` of a shake's start are not
// shaken again. Directions come from its own random numbers (`randomSeed`). It finds the gates
// each time the level manager has loaded a level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

class LevelManager;
namespace My::Characters::Enemy {
class GateHealth;
}

namespace Effects {

class CameraShake : public engine::Component {
public:
    engine::Ref<LevelManager> levelManager;
    float amplitude = 0.12f;
    float seconds = 0.25f;
    float frequency = 25;
    float minInterval = 0.4f;
    uint32_t randomSeed = 1;

    void Shake();
    bool shaking() const { return age_ < seconds; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void LevelLoaded();
    void Settle();

    std::vector<My::Characters::Enemy::GateHealth*> gates_;
    engine::Rng rng_;
    engine::Vec3 from_{0, 0, 0}, to_{0, 0, 0};
    float age_ = 1e9f;
    float turn_ = 0;
};

} // namespace Effects
