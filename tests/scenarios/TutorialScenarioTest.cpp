// The first level from the real assets folder, played through the player's inputs where the
// lessons ask for them: the tutorial's three lessons open the game, the last one wins the level,
// then the bonus dial, the coins flying to the counter and the balance stored by continue. A
// later launch on the same stored preferences finds the tutorial done: one enemy, whose death
// wins the level.
#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/GateHealth.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/sdk/RecordingAnalyticsKit.h"
#include "engine/sdk/RecordingHaptics.h"
#include "engine/sdk/SdkBackends.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/CostomLevelManager.h"
#include "flow/LevelManager.h"
#include "flow/SceneUI.h"
#include "framework/MoneyHandler.h"
#include "framework/Statistics.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SuperHeroMerger.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScratchFolder.h"
#include "ui/buttons/MyButton.h"
#include "ui/coins/FlyMoneyView.h"
#include "ui/coins/MoneyView.h"
#include "ui/coins/MultiplierBonusPanel.h"
#include "ui/coins/VictoryReward.h"
#include "ui/tutorial/MainMechanichsTutorial.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/VictoryWindow.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using My::Characters::Enemy::Enemy;
using My::Tutorial::MainMechanichsTutorial;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kStoredMoney = "DataValue MoneyDataKey";

class TutorialScenario : public ::testing::Test {
protected:
    void TearDown() override { run_.reset(); }

    // Starts the program afresh on the stored preferences of the previous launch (none at
    // first), optionally at `levelIndex`, and lets the boot scene open the game.
    void Launch(int levelIndex = -1) {
        run_.reset(); // closing a store writes it out
        wins_ = 0;    // each launch counts its own wins and merges
        merges_ = 0;
        run_ = std::make_unique<testing_support::HeadlessWorld>();
        engine::Prefs::Install(W(), engine::Prefs::OpenFolder(dir_.string()));
        if (levelIndex >= 0) Statistics::SetCurrentLevelNumber(levelIndex);
        W().assets().LoadFolder(HEROGATE_ASSETS_DIR);
        W().LoadSceneNow(0);
        Step(); // the loader asks for the game scene
        Step(); // the game scene starts and its first level announces itself
        levels().OnLevelCompleted.Add([this] { ++wins_; });
        W().assets()
            .Get<My::Scriptables::Managers::SuperHeroMerger>("SuperHeroMerger")
            .OnMerge.listeners.Add([this] { ++merges_; });
    }

    engine::World& W() { return run_->world(); }
    void Step(int frames = 1) { run_->Step(frames, kFrame); }
    void StepSeconds(double s) { run_->StepSeconds(s, kFrame); }
    double Now() { return run_->now(); }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        return run_->StepUntil(done, seconds, kFrame);
    }

    LevelManager& levels() { return *W().FindObjectOfType<LevelManager>(); }
    engine::Entity& LevelRoot() { return levels().CurrentLevel()->entity(); }
    SceneUI& Windows() { return *W().FindObjectOfType<SceneUI>(); }
    MainMechanichsTutorial& Tutorial() {
        return *LevelRoot().GetComponentInChildren<MainMechanichsTutorial>(true);
    }
    template <class T>
    T& InScene() {
        T* t = W().FindObjectOfType<T>();
        if (!t) throw std::runtime_error("nothing of the asked type in the scene");
        return *t;
    }
    engine::Entity& Named(const char* name) {
        for (const auto& e : W().activeScene().entities())
            if (e && !e->destroyed() && e->name() == name) return *e;
        throw std::runtime_error(std::string("no entity ") + name);
    }
    engine::sdk::RecordingAnalyticsKit& kit() {
        return engine::sdk::SdkBackends::Of(W()).AnalyticsAs<engine::sdk::RecordingAnalyticsKit>();
    }
    engine::sdk::RecordingHaptics& haptics() {
        return engine::sdk::SdkBackends::Of(W()).HapticsAs<engine::sdk::RecordingHaptics>();
    }
    std::vector<std::string> TutorialReports() {
        std::vector<std::string> out;
        for (const auto& e : kit().events())
            if (e.name.rfind("tutorial: ", 0) == 0) out.push_back(e.name);
        return out;
    }
    std::vector<std::string> Errors() { return run_->log().Texts(engine::LogLevel::Error); }

    std::vector<Enemy*> LiveEnemies() {
        std::vector<Enemy*> out;
        auto& field = W().assets().Get<My::Scriptables::Container::ActiveEnemiesContainer_SO>(
            "ActiveEnemies");
        for (const auto& e : field.activeEnemies)
            if (Enemy* enemy = e.Get(); enemy && enemy->health && enemy->health->isAlive())
                out.push_back(enemy);
        return out;
    }

    // A press and release in the arena, clear of the buttons: the gun fires the loaded hero.
    void TapTheArena() {
        auto& input = W().System<engine::InputSystem>();
        const engine::Vec2 at{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.35f};
        input.QueueTouch(0, engine::TouchPhase::Began, at);
        Step();
        input.QueueTouch(0, engine::TouchPhase::Ended, at);
        Step();
    }
    bool GunReady() {
        return InScene<My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour>().CanShoot;
    }
    // A tap on a control, through the UI's pointer routing.
    void Tap(const engine::Entity& control) {
        const engine::Rect r = control.GetComponent<engine::RectTransform>()->screenRect();
        const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        auto& input = W().System<engine::InputSystem>();
        input.QueuePointerDown(at, engine::PointerKind::Touch);
        Step();
        input.QueuePointerUp(at, engine::PointerKind::Touch);
        Step();
    }
    bool VictoryTakesTouches() {
        const UI::VictoryWindow& v = Windows().VictoryWindow();
        return v.IsShown() && v.canvasGroupRef().interactable;
    }

    // The three lessons through the player's inputs, up to the victory window.
    void PlayTheFirstLevelThroughTheTutorial() {
        ASSERT_EQ(LevelRoot().name(), "Level 1");
        ASSERT_TRUE(StepUntil([&] { return Tutorial().openLesson() >= 0; }, 5))
            << "the tutorial did not open with the level's first wave";
        EXPECT_THAT(LiveEnemies(), IsEmpty()) << "the lessons come before any enemy";

        // Lesson 1: its overlay asks for a shot, and the next release of the fire control is one.
        EXPECT_EQ(Tutorial().openLesson(), 0);
        EXPECT_TRUE(Named("Step 1").activeInHierarchy());
        StepSeconds(0.5);
        ASSERT_TRUE(StepUntil([&] { return GunReady(); }, 5));
        TapTheArena();
        EXPECT_EQ(Tutorial().openLesson(), -1) << "the shot ended the first lesson";
        ASSERT_TRUE(StepUntil([&] { return Tutorial().openLesson() == 1; }, 1));
        EXPECT_FALSE(Named("Step 1").activeInHierarchy());

        // Lesson 2: shots along the same line until two heroes merge.
        EXPECT_THAT(LiveEnemies(), IsEmpty());
        const int mergesBefore = merges_;
        ASSERT_TRUE(StepUntil(
            [&] {
                if (Tutorial().openLesson() == 1 && GunReady()) TapTheArena();
                return merges_ > mergesBefore && Tutorial().openLesson() != 1;
            },
            30))
            << "no merge ended the second lesson";

        // Lesson 3: an enemy comes; the heroes on the field deal with it.
        ASSERT_TRUE(StepUntil([&] { return Tutorial().openLesson() == 2; }, 1));
        EXPECT_TRUE(Named("Step 3").activeInHierarchy());
        EXPECT_THAT(LiveEnemies(), IsEmpty()) << "no enemy before the last lesson";
        ASSERT_TRUE(StepUntil([&] { return !LiveEnemies().empty(); }, 1)) << "no enemy came";
        EXPECT_EQ(LiveEnemies().size(), 1u);
        EXPECT_EQ(wins_, 0);
        ASSERT_TRUE(StepUntil([&] { return wins_ > 0; }, 60)) << "the lesson's enemy still stands";
        EXPECT_FALSE(Named("Step 3").activeInHierarchy());
        ASSERT_TRUE(StepUntil([&] { return VictoryTakesTouches(); }, 5));
        StepSeconds(0.3); // the continue button pops in once the window has faded in
    }

    // Before the run: its store is closed before the folder goes.
    testing_support::ScratchFolder scratch_{"tutorial-scenario"};
    const fs::path dir_ = scratch_.Sub("prefs");
    std::unique_ptr<testing_support::HeadlessWorld> run_;
    int wins_ = 0;
    int merges_ = 0;
};

TEST_F(TutorialScenario, TheFirstLevelTeachesThenTheDialRewardsAndContinueStoresTheBalance) {
    Launch();
    EXPECT_EQ(InScene<UI::MoneyView>().shownMoney(), 0);
    PlayTheFirstLevelThroughTheTutorial();
    if (HasFatalFailure()) return;

    EXPECT_THAT(TutorialReports(), ElementsAre("tutorial: step_name - Tap To Shoot",
                                               "tutorial: step_name - Shoot At Hero",
                                               "tutorial: step_name - Attacking"));
    EXPECT_EQ(engine::Prefs::Current().GetString("Tutorial"), "Tutorial");
    EXPECT_EQ(wins_, 1);

    // The dial sweeps while the window is shown.
    auto& dial = InScene<UI::MultiplierBonusPanel>();
    ASSERT_TRUE(dial.sweeping());
    const float before = dial.PointerMeasure();
    StepSeconds(0.2);
    EXPECT_NE(dial.PointerMeasure(), before) << "the needle stands still";
    auto& coins = InScene<UI::FlyMoneyView>();
    EXPECT_TRUE(coins.entity().activeInHierarchy()) << "the coin view shows with the window";
    EXPECT_EQ(coins.shownMoney(), 0);

    // Stopping the needle grants the base reward times its multiplier, rounded down.
    Tap(Named("Bonus Stop Button"));
    EXPECT_FALSE(dial.sweeping());
    const float multiplier = dial.currentMultiplyValue();
    EXPECT_THAT(multiplier, testing::AnyOf(1.5f, 2.0f, 3.0f));
    const int reward = int(std::floor(50 * double(multiplier)));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), reward);
    EXPECT_EQ(engine::Prefs::Current().GetInt(kStoredMoney), reward) << "stored when granted";
    EXPECT_EQ(InScene<UI::MoneyView>().shownMoney(), reward) << "the game window's counter";

    // The coins fly in and count the reward in one by one.
    const auto plan = UI::FlyMoneyView::Plan(reward, 15, 10);
    EXPECT_EQ(coins.idleCoinCount(), 15u - size_t(plan.coinCount));
    StepSeconds(0.25);
    EXPECT_EQ(coins.shownMoney(), 0) << "no coin arrives before its delay and flight";
    haptics().Clear();
    StepSeconds(1.5);
    EXPECT_EQ(coins.shownMoney(), reward);
    EXPECT_EQ(coins.idleCoinCount(), 15u);
    EXPECT_FALSE(haptics().calls().empty()) << "arrivals buzz";

    // Continue keeps the balance (the reward came once) and stores it again.
    Tap(Windows().VictoryWindow().ContinueButton().entity());
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), reward);
    EXPECT_EQ(engine::Prefs::Current().GetInt(kStoredMoney), reward);
    StepSeconds(0.5);
    EXPECT_EQ(LevelRoot().name(), "Level 2");
    EXPECT_EQ(InScene<UI::MoneyView>().shownMoney(), reward);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(TutorialScenario, ALaterLaunchOnTheSameStoreSkipsTheTutorialAndKeepsTheCoins) {
    Launch();
    PlayTheFirstLevelThroughTheTutorial();
    if (HasFatalFailure()) return;
    // Continue straight away: it stops the needle where it stands, which grants the reward.
    auto& dial = InScene<UI::MultiplierBonusPanel>();
    ASSERT_TRUE(dial.sweeping());
    Tap(Windows().VictoryWindow().ContinueButton().entity());
    EXPECT_FALSE(dial.sweeping());
    const float multiplier = dial.currentMultiplyValue(); // where the needle was stopped
    const int reward = int(std::floor(50 * double(multiplier)));
    ASSERT_GT(reward, 0);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), reward);

    // The next launch, back at the first level as the level loop brings it round.
    Launch(0);
    ASSERT_EQ(LevelRoot().name(), "Level 1");
    EXPECT_EQ(engine::Prefs::Current().GetInt(kStoredMoney), reward);
    EXPECT_EQ(InScene<UI::MoneyView>().shownMoney(), reward) << "the stored balance";
    // The level is its tutorial wave alone: one enemy comes instead of the lessons.
    ASSERT_TRUE(
        StepUntil([&] { return !LiveEnemies().empty() || Tutorial().openLesson() >= 0; }, 5))
        << "nothing came";
    EXPECT_EQ(Tutorial().openLesson(), -1);
    ASSERT_EQ(LiveEnemies().size(), 1u);
    StepSeconds(3);
    EXPECT_EQ(LiveEnemies().size(), 1u) << "the wave brings no one else";
    EXPECT_EQ(wins_, 0);
    // Its death wins the level at once.
    LiveEnemies().front()->health->TakeDamage(1000);
    Step();
    EXPECT_EQ(wins_, 1) << "the single enemy's death won the level";
    EXPECT_EQ(Tutorial().openLesson(), -1);
    for (const char* step : {"Step 1", "Step 2", "Step 3"})
        EXPECT_FALSE(Named(step).activeInHierarchy()) << step;
    EXPECT_THAT(TutorialReports(), IsEmpty());
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
