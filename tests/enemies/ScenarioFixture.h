// The real game scene with a level of waves: every asset of the game, and the scenario level
// (tests/enemies/data) as the only entry of the level list.
#pragma once

#include "tests/enemies/EnemiesFixture.h"
#include "tests/flow/GameFixture.h"

#include "enemies/EnemyAttackingState.h"
#include "enemies/GateHealth.h"
#include "engine/core/Template.h"
#include "flow/LevelContainer.h"
#include "flow/LevelManager.h"
#include "flow/SceneUI.h"
#include "ui/buttons/MyButton.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace enemies_test {

// StartGame has to run before the other members are used: the accessors dereference what they find
// in the loaded scene, and the win and loss counters are connected there.
class ScenarioTest : public flow_test::GameTest {
protected:
    // `change` may edit the scenario level's JSON first.
    void StartGame(const std::function<void(nlohmann::json&)>& change = {}) {
        // The whole folder in one go, as the game loads it.
        world().assets().LoadFolder(HEROGATE_ASSETS_DIR);
        std::ifstream in(std::filesystem::path(HEROGATE_TEST_DATA_DIR).parent_path() / "enemies" /
                         "data" / "ScenarioLevel.json");
        std::ostringstream text;
        text << in.rdbuf();
        nlohmann::json level = nlohmann::json::parse(text.str());
        // An empty std::function tests false, so a test that passes no `change` plays the level as
        // it is stored.
        if (change) change(level);
        // Stored after the folder is loaded and `change` has run, and before the level list asks
        // for the template by this name.
        world().assets().LoadText("ScenarioLevel", level.dump());
        // Replaces the whole list before the scene loads, so the scenario is the only level the
        // manager can pick.
        world()
            .assets()
            .Get<LevelContainer>("LevelContainer")
            .Set({world().assets().GetTemplate("ScenarioLevel")});
        // The LevelManager is looked up in the scene, so the listeners can only be added after it
        // has loaded.
        world().LoadSceneNow(1);
        levels().OnLevelCompleted.Add([this] { ++wins; });
        levels().OnLevelNotPassed.Add([this] { ++losses; });
        Step(1, kFrame);
        // ASSERT_TRUE leaves only StartGame; the calling test goes on unless it checks for a fatal
        // failure.
        ASSERT_TRUE(levels().CurrentLevel());
    }

    LevelManager& levels() { return *world().FindObjectOfType<LevelManager>(); }
    SceneUI& ui() { return *world().FindObjectOfType<SceneUI>(); }
    // The level's node named `name` in its JSON.
    static nlohmann::json& Node(nlohmann::json& level, const std::string& name) {
        // Searches direct children only and returns a reference into `level`, so an edit made
        // through it changes the level that is about to be loaded.
        for (auto& child : level["children"])
            if (child["name"] == name) return child;
        throw std::runtime_error("no node " + name);
    }

    engine::Entity& LevelEntity() { return levels().CurrentLevel()->entity(); }
    engine::Entity& InLevel(const char* name) {
        engine::Entity* e = nullptr;
        // Direct children only, and the loop does not stop at a match, so the last of several
        // children with one name is returned.
        for (engine::Entity* child : LevelEntity().children())
            if (child->name() == name) e = child;
        if (!e) throw std::runtime_error(std::string("no level entity ") + name);
        return *e;
    }
    My::Characters::Enemy::GateHealth& Gate() {
        return *InLevel("Gate").GetComponent<My::Characters::Enemy::GateHealth>();
    }
    ActiveEnemiesContainer_SO& Field() {
        return world().assets().Get<ActiveEnemiesContainer_SO>("ActiveEnemies");
    }
    MyButton& Button(const char* entityName) {
        engine::Entity* e = world().activeScene().FindEntity(entityName);
        if (!e) throw std::runtime_error(std::string("no button ") + entityName);
        return *e->GetComponent<MyButton>();
    }
    void Run(double seconds) { StepSeconds(seconds, kFrame); }
    // Unscaled time moves on even when the game's time scale is changed, so the limit in StepUntil
    // is still reached.
    double Now() { return world().time().unscaledTime; }

    // Steps until `done` holds (checked after each frame) or `seconds` pass.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = Now() + seconds;
        // At least one frame runs before `done` is asked, so a condition that already holds still
        // costs a frame. With `seconds` at 0 or less no frame runs and the result is false.
        while (Now() < end) {
            Step(1, kFrame);
            if (done()) return true;
        }
        return false;
    }
    bool StepUntilFallen(double seconds) {
        return StepUntil([] { return UI::LosingWindow::FakeLost.get(); }, seconds);
    }

    static bool IsShooting(const Enemy& e) { return e.enemyState == e.enemyStates.attacking; }
    // The state alone is not enough: a kill switches the going state's entity off, and such an
    // enemy must not count as walking.
    static bool IsWalking(const Enemy& e) {
        return e.enemyState == e.enemyStates.going && e.enemyStates.going->entity().activeSelf();
    }

    int wins = 0;
    int losses = 0;
};

} // namespace enemies_test
