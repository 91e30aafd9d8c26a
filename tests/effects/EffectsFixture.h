// The real game at its second level (enemies from the start, no lesson in the way), with
// handles on the effect pools of the game scene and on what the effects read.
#pragma once

#include "tests/support/ScenarioFixture.h"

#include "effects/CameraShake.h"
#include "effects/CoinSparkle.h"
#include "effects/DamageNumbers.h"
#include "effects/EnemyHealthBars.h"
#include "effects/HitFlashes.h"
#include "effects/LaunchTrails.h"
#include "effects/MergeEffects.h"
#include "effects/WinConfetti.h"
#include "enemies/SimpleEnemyHealth.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "flow/MainCamera.h"
#include "framework/Statistics.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"

#include <vector>

namespace effects_test {

using My::Characters::Enemy::Enemy;
using My::Characters::Enemy::SimpleEnemyHealth;
using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;

// Every renderer of an entity tree.
inline std::vector<engine::MeshRenderer*> Renderers(engine::Entity& root) {
    std::vector<engine::MeshRenderer*> out;
    root.GetComponentsInChildren(out);
    return out;
}

class EffectsTest : public testing_support::ScenarioTest {
protected:
    void BootLevel(int index = 1) {
        Statistics::SetCurrentLevelNumber(index);
        Statistics::SetPlayerLevel(index + 1);
        Boot();
    }
    template <class T>
    T& Find() {
        T* found = world().FindObjectOfType<T>();
        if (!found) throw std::runtime_error("the game scene has no effect of this kind");
        return *found;
    }
    engine::ParticleSystem& System(const char* entityName) {
        engine::Entity* e = world().activeScene().FindEntity(entityName);
        if (!e || !e->GetComponent<engine::ParticleSystem>())
            throw std::runtime_error(std::string("no particle system on ") + entityName);
        return *e->GetComponent<engine::ParticleSystem>();
    }
    SimpleShootBehaviour& Gun() {
        return *LevelRoot().GetComponentInChildren<SimpleShootBehaviour>();
    }
    engine::Camera& MainCam() { return *MainCamera::instanceCamera; }

    // The first enemy out on the field, once there is one.
    Enemy& FirstEnemy() {
        EXPECT_TRUE(StepUntil([&] { return !LiveEnemies().empty(); }, 30.0)) << "no enemy came";
        return *LiveEnemies().front();
    }
    static SimpleEnemyHealth& HealthOf(Enemy& e) { return *e.GetComponent<SimpleEnemyHealth>(); }
    // A tap on the fire area: the gun launches its hero straight ahead.
    void Fire() {
        auto& input = world().System<engine::InputSystem>();
        const engine::Vec2 at{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.35f};
        input.QueueTouch(0, engine::TouchPhase::Began, at);
        Step(1, kFrame);
        input.QueueTouch(0, engine::TouchPhase::Ended, at);
        Step(1, kFrame);
    }
};

} // namespace effects_test
