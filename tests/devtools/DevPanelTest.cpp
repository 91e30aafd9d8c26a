// The developer panel's level picker and its frame-rate counter.
#include "devtools/DevPanel.h"
#include "devtools/FrameRateCounter.h"

#include "engine/core/Entity.h"
#include "engine/prefs/Prefs.h"
#include "framework/Statistics.h"
#include "tests/support/HeadlessWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

// Doubled braces come out of fmt as single ones, so the lone pair in the "name" field is the only
// slot and takes the name. The "#level" reference in the child resolves to the root's own id. The
// name given here is what the tests later read back through entityName().
std::string LevelText(const std::string& name) {
    return fmt::format(R"({{ "name": "{}", "id": "level", "components": [ {{ "type": "Level" }} ],
        "children": [ {{ "name": "Front", "components": [
            {{ "type": "CostomLevelManager", "level": "#level" }} ] }} ] }})",
                       name);
}

class Picker : public testing_support::HeadlessTest {
protected:
    // GoogleTest builds a new fixture for each test, so each one installs its own in-memory
    // preferences and no stored level number leaks from one test to the next or to disk.
    Picker() : prefs(engine::Prefs::Install(world(), engine::Prefs::InMemory())) {}
    void SetUp() override {
        headless.assets().LoadFolder(std::string(HEROGATE_ASSETS_DIR) + "/input");
        headless.assets().LoadTexts({{"School", LevelText("School")},
                                     {"Asgard", LevelText("Asgard")},
                                     {"City", LevelText("City")}});
        // The order of this list fixes the indexes used below: 0 is School, 1 is Asgard, 2 is
        // City.
        headless.assets().LoadTexts(
            {{"Levels",
              R"({ "type": "LevelContainer", "levels": ["$School", "$Asgard", "$City"] })"}});
    }
    // Spawns the game scene with its manager, loads the stored level and runs a frame on either
    // side of the load. The manager belongs to the spawned entity, so the reference is good only
    // while that entity lives.
    LevelManager& StartGame() {
        auto root = headless.Spawn("Game", R"({ "name": "Game", "components": [
            { "type": "LevelManager", "levelContainer": "@Levels", "levelParent": "#parent",
              "inputs": "@Input_SO" } ],
            "children": [ { "name": "Levels", "id": "parent" } ] })");
        Step();
        LevelManager& m = *root->GetComponent<LevelManager>();
        m.LoadLevel();
        Step();
        return m;
    }
    engine::Prefs& prefs;
};

TEST_F(Picker, ListsTheLevelManagersLevelsOnceTheGameSceneHasOne) {
    // Built before any manager exists and used again after StartGame, so the panel has to look the
    // manager up when asked and not just once at construction.
    DevPanel panel(world());
    EXPECT_EQ(panel.levelManager(), nullptr);
    EXPECT_TRUE(panel.LevelNames().empty());
    EXPECT_EQ(panel.currentLevel(), -1);
    EXPECT_FALSE(panel.PickLevel(0));
    StartGame();
    EXPECT_NE(panel.levelManager(), nullptr);
    EXPECT_EQ(panel.LevelNames(), (std::vector<std::string>{"School", "Asgard", "City"}));
    EXPECT_EQ(panel.currentLevel(), 0);
}

TEST_F(Picker, APickStoresTheNumbersThenLoadsThatLevel) {
    LevelManager& m = StartGame();
    DevPanel panel(world());
    // Starts the pick with nothing pending, so the zero count below speaks only of the pick's own
    // writes.
    prefs.Save();
    ASSERT_TRUE(panel.PickLevel(2));
    // Stored and flushed before the load.
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 2);
    // The player level counts from one, the level number from zero: index 2 is stored as 3.
    EXPECT_EQ(Statistics::PlayerLevel(), 3);
    EXPECT_EQ(prefs.pendingCount(), 0u);
    Step();
    EXPECT_EQ(m.CurrentLevel()->entityName(), "City");
    EXPECT_EQ(panel.currentLevel(), 2);
    // The old level is gone at the end of the frame it was replaced in.
    std::vector<Level*> levels;
    // Each level template carries one Level component, on its root, so this count is the number of
    // levels still alive.
    world().activeScene().FindObjectsOfType(levels);
    EXPECT_EQ(levels.size(), 1u);
    // The next ordinary load plays the stored number.
    m.LoadLevel();
    Step();
    EXPECT_EQ(m.CurrentLevel()->entityName(), "City");
}

TEST_F(Picker, PicksOffTheListStoreNothing) {
    StartGame();
    DevPanel panel(world());
    // Valid indexes are 0 to 2; these are one below, one past the end and far past it.
    for (int bad : {-1, 3, 100}) {
        EXPECT_FALSE(panel.PickLevel(bad)) << bad;
        EXPECT_FALSE(prefs.HasKey("CurrentLevelNumber")) << bad;
        EXPECT_FALSE(prefs.HasKey("Level")) << bad;
    }
}

TEST(FrameRateCounter, AveragesEachWindowAndSplitsTheFrame) {
    FrameRateCounter counter(0.5);
    engine::FrameTimings t;
    t.input = 0.0002;
    t.update = 0.0008;
    t.physics = 0.003;
    t.navigation = 0.001;
    t.render = 0.004;
    // 29 frames of 1/60 s make about 0.483 s, short of the half-second window, so the figures must
    // still be zero.
    for (int i = 0; i < 29; ++i)
        counter.AddFrame(1.0 / 60, t, 0.002);
    EXPECT_EQ(counter.windowsCompleted(), 0);
    EXPECT_EQ(counter.figures().fps, 0);
    // The extra microsecond keeps rounding in the running sum from leaving the window a hair short
    // of 0.5 s.
    counter.AddFrame(1.0 / 60 + 1e-6, t, 0.002); // 30 frames: half a second
    ASSERT_EQ(counter.windowsCompleted(), 1);
    const engine::FrameRateFigures& f = counter.figures();
    EXPECT_NEAR(f.fps, 60, 0.01);
    EXPECT_NEAR(f.frameMs, 1000.0 / 60, 0.01);
    // Input and update share one figure: 0.2 ms + 0.8 ms.
    EXPECT_NEAR(f.updateMs, 1.0, 1e-6);
    EXPECT_NEAR(f.physicsMs, 3.0, 1e-6);
    EXPECT_NEAR(f.navigationMs, 1.0, 1e-6);
    // 4 ms of render plus the 2 ms handed over as the third argument.
    EXPECT_NEAR(f.renderMs, 6.0, 1e-6); // the world's drawing and the swap

    // A slow window replaces the figures only once it is complete.
    for (int i = 0; i < 4; ++i)
        counter.AddFrame(0.1, {});
    // Four frames of 0.1 s reach only 0.4 s, so the earlier figures stand.
    EXPECT_NEAR(counter.figures().fps, 60, 0.01);
    // The fifth frame completes the window: 5 frames in 0.5 s is 10 per second. Its empty timings
    // also show that the first window's physics time was not carried over.
    counter.AddFrame(0.1, {});
    EXPECT_NEAR(counter.figures().fps, 10, 0.01);
    EXPECT_EQ(counter.figures().physicsMs, 0);
}

} // namespace
