// LaunchTrails: a launched hero leaves a trail of particles, one every `spacing` metres of its
// flight, in its own colour, until it slows below `minSpeed` (after `minSeconds`), lands in the
// pool or `maxSeconds` have passed. Up to `capacity` heroes trail at once. It listens to the
// gun of each level the level manager loads: just after a shot, the gun's hero is the one
// launched.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

class LevelManager;
namespace My::Characters::Hero {
class SingleSuperhero;
}
namespace My::Gameplay::Gun::Bevaviour::Shoot {
class SimpleShootBehaviour;
}

namespace Effects {

class LaunchTrails : public engine::Component {
public:
    engine::Ref<LevelManager> levelManager;
    engine::Ref<engine::ParticleSystem> trail;
    float spacing = 0.3f;
    float minSpeed = 2.0f;
    float minSeconds = 0.25f;
    float maxSeconds = 2.5f;
    int capacity = 8;

    // Starts a trail behind `hero`.
    void Follow(My::Characters::Hero::SingleSuperhero& hero);
    int trailing() const;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Trail {
        engine::Ref<My::Characters::Hero::SingleSuperhero> hero;
        engine::Vec3 last{0, 0, 0};
        engine::Color color;
        float age = 0;
        float carry = 0;
    };
    void LevelLoaded();
    void Shot();

    std::vector<My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour*> found_;
    std::vector<engine::Ref<My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour>> guns_;
    std::vector<Trail> trails_;
};

} // namespace Effects
