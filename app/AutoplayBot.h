// The headless player: looks at the field and plays through the player's inputs only. It drags
// across the arena to turn the loaded hero at the densest group of enemies and lets go to fire;
// on a win it claims the heroes or declines them, by a seeded draw, and goes on; when the gate
// falls it gets help or gives up, by a seeded draw; after a loss it restarts.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Component;
class Entity;
class World;
} // namespace engine

class SceneUI;

namespace My::Gameplay::Gun::Bevaviour::Shoot {
class SimpleShootBehaviour;
}
namespace My::Gameplay::Gun::Bevaviour::Rotate {
class SimpleGunRotateBehaviour;
}
namespace My::Tutorial {
class MainMechanichsTutorial;
}
namespace My::Scriptables::Container {
class ActiveEnemiesContainer_SO;
}

namespace app {

class AutoplayBot {
public:
    AutoplayBot(engine::World& world, uint64_t seed);

    // Looks at the field and queues this frame's input; call before each world frame.
    void Update();
    // Gives up on the running level through the game window's restart button.
    void RestartLevel();

    int shots() const { return shots_; }

private:
    enum class Gesture { None, Pressed, Tapped };

    void Play();
    void Aim(engine::Vec3 target);
    void Tap(const engine::Component& element);
    bool TapWhenShown(const char* entityName);
    std::optional<engine::Vec3> DensestGroup();
    uint64_t Draw();
    double Now() const;

    engine::World& world_;
    uint64_t state_;
    engine::Ref<SceneUI> ui_;
    engine::Ref<My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour> shooter_;
    engine::Ref<My::Gameplay::Gun::Bevaviour::Rotate::SimpleGunRotateBehaviour> turner_;
    engine::Ref<My::Tutorial::MainMechanichsTutorial> tutorial_;
    std::vector<My::Scriptables::Container::ActiveEnemiesContainer_SO*> fields_;
    Gesture gesture_ = Gesture::None;
    engine::Vec2 touch_{0, 0};
    float yawBefore_ = 0;
    float dragPixels_ = 0;
    // Screen pixels per degree of turn; learnt from every drag that turned the gun.
    float pixelsPerDegree_ = 5.0f;
    // The button chosen for the open second chance, drawn once per fall.
    const char* fallChoice_ = nullptr;
    // The button chosen for the shown victory window, drawn once per win.
    const char* winChoice_ = nullptr;
    double waitUntil_ = 0;
    int shots_ = 0;
};

} // namespace app
