// The real game from the real assets folder, at two starts: Boot() as the program starts it (the
// boot scene opens the game scene, whose level manager loads the stored level), or StartGame()
// with the waves scenario level (tests/enemies/data) as the only entry of the level list. Reaches
// the level's front, gate, enemies, waves and windows.
#pragma once

#include "tests/flow/GameFixture.h"

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttackingState.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/GateHealth.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "flow/CostomLevelManager.h"
#include "flow/LevelContainer.h"
#include "flow/LevelManager.h"
#include "flow/SceneUI.h"
#include "ui/buttons/MyButton.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

class ScenarioTest : public flow_test::GameTest {
protected:
    using Enemy = My::Characters::Enemy::Enemy;
    using GateHealth = My::Characters::Enemy::GateHealth;
    using ActiveEnemiesContainer_SO = My::Scriptables::Container::ActiveEnemiesContainer_SO;

    static constexpr float kFrame = 1.0f / 60.0f;
    // The scenario level was tuned at 50 frames a second, one fixed step each.
    static constexpr float kWaveFrame = 0.02f;

    // The game with its authored levels, from the boot scene.
    void Boot() { BootGame(true); }

    // The game scene with the scenario level alone, played in frames of kWaveFrame; `change` may
    // edit its JSON first.
    void StartGame(const std::function<void(nlohmann::json&)>& change = {}) {
        frame = kWaveFrame;
        // The whole folder in one go, as the game loads it.
        world().assets().LoadFolder(HEROGATE_ASSETS_DIR);
        std::ifstream in(std::filesystem::path(HEROGATE_TEST_DATA_DIR).parent_path() / "enemies" /
                         "data" / "ScenarioLevel.json");
        std::ostringstream text;
        text << in.rdbuf();
        nlohmann::json level = nlohmann::json::parse(text.str());
        if (change) change(level);
        world().assets().LoadText("ScenarioLevel", level.dump());
        world()
            .assets()
            .Get<LevelContainer>("LevelContainer")
            .Set({world().assets().GetTemplate("ScenarioLevel")});
        world().LoadSceneNow(1);
        levels().OnLevelCompleted.Add([this] { ++wins; });
        levels().OnLevelNotPassed.Add([this] { ++losses; });
        Step(1, frame);
        ASSERT_TRUE(levels().CurrentLevel());
    }
    // The level's node named `name` in its JSON.
    static nlohmann::json& Node(nlohmann::json& level, const std::string& name) {
        for (auto& child : level["children"])
            if (child["name"] == name) return child;
        throw std::runtime_error("no node " + name);
    }

    LevelManager& levels() { return *world().FindObjectOfType<LevelManager>(); }
    SceneUI& ui() { return *world().FindObjectOfType<SceneUI>(); }
    engine::Entity& LevelRoot() { return levels().CurrentLevel()->entity(); }
    // The level's child entity named `name`.
    engine::Entity& InLevel(const char* name) {
        for (engine::Entity* child : LevelRoot().children())
            if (child->name() == name) return *child;
        throw std::runtime_error(std::string("no level entity ") + name);
    }
    CostomLevelManager& Front() {
        return *LevelRoot().GetComponentInChildren<CostomLevelManager>();
    }
    // The gate that counts the damage.
    GateHealth& Gate() {
        GateHealth* g = LevelRoot().GetComponentInChildren<GateHealth>();
        return *g->CountingGate();
    }
    ActiveEnemiesContainer_SO& Field() {
        return world().assets().Get<ActiveEnemiesContainer_SO>("ActiveEnemies");
    }
    // Enemies handed out and still alive.
    std::vector<Enemy*> LiveEnemies() {
        std::vector<Enemy*> out;
        for (const auto& e : Field().activeEnemies)
            if (Enemy* enemy = e.Get(); enemy && enemy->health && enemy->health->isAlive())
                out.push_back(enemy);
        return out;
    }
    MyButton& Button(const char* entityName) {
        engine::Entity* e = world().activeScene().FindEntity(entityName);
        if (!e) throw std::runtime_error(std::string("no button ") + entityName);
        return *e->GetComponent<MyButton>();
    }
    static bool IsShooting(const Enemy& e) { return e.enemyState == e.enemyStates.attacking; }
    static bool IsWalking(const Enemy& e) {
        return e.enemyState == e.enemyStates.going && e.enemyStates.going->entity().activeSelf();
    }

    // Frames of `frame` seconds.
    void Run(double seconds) { StepSeconds(seconds, frame); }
    bool StepUntilFallen(double seconds) {
        return StepUntil([] { return UI::LosingWindow::FakeLost.get(); }, seconds, frame);
    }
    std::vector<std::string> Errors() { return log().Texts(engine::LogLevel::Error); }

    // Real seconds per frame of Run, StartGame and StepUntilFallen.
    float frame = kFrame;
    // Wins and losses of the level list since StartGame.
    int wins = 0;
    int losses = 0;
};

} // namespace testing_support
