// The real game from the real assets folder: the boot scene opens the game scene, whose level
// manager loads the stored level. Reaches the level's front, gate, enemies and waves.
#pragma once

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/GateHealth.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/SdkBackends.h"
#include "flow/CostomLevelManager.h"
#include "flow/LevelManager.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/windows/LosingWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace scenarios {

using My::Characters::Enemy::Enemy;
using My::Characters::Enemy::GateHealth;

class ScenarioTest : public testing_support::HeadlessTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ScenarioTest() { engine::Prefs::Install(world(), engine::Prefs::InMemory()); }

    void Boot() {
        world().assets().LoadFolder(HEROGATE_ASSETS_DIR);
        world().LoadSceneNow(0);
        Step(); // the loader asks for the game scene
        Step(); // the game scene starts and its first level announces itself
    }

    LevelManager& levels() { return *world().FindObjectOfType<LevelManager>(); }
    engine::Entity& LevelRoot() { return levels().CurrentLevel()->entity(); }
    CostomLevelManager& Front() {
        return *LevelRoot().GetComponentInChildren<CostomLevelManager>();
    }
    // The gate that counts the damage.
    GateHealth& Gate() {
        GateHealth* g = LevelRoot().GetComponentInChildren<GateHealth>();
        return *g->CountingGate();
    }
    My::Scriptables::Container::ActiveEnemiesContainer_SO& Field() {
        return world().assets().Get<My::Scriptables::Container::ActiveEnemiesContainer_SO>(
            "ActiveEnemies");
    }
    // Enemies handed out and still alive.
    std::vector<Enemy*> LiveEnemies() {
        std::vector<Enemy*> out;
        for (const auto& e : Field().activeEnemies)
            if (Enemy* enemy = e.Get(); enemy && enemy->health && enemy->health->isAlive())
                out.push_back(enemy);
        return out;
    }
    double Now() { return world().time().unscaledTime; }

    // Steps frames until `done` holds (checked after each) or `seconds` pass.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = Now() + seconds;
        while (Now() < end) {
            Step(1, kFrame);
            if (done()) return true;
        }
        return false;
    }
    std::vector<std::string> Errors() { return log().Texts(engine::LogLevel::Error); }
};

} // namespace scenarios
