/*
 * Runs the level manager on small text templates, without the game scene, and checks which level
 * it loads, how the stored numbers advance, how it announces outcomes and how it refuses bad
 * lists. SetUp loads the templates and lists, Start builds a manager on one of them, and Load,
 * Front and WinAndLoadNext carry it from level to level. The global channels and the manager's own
 * events both write into order_, so one sequence shows which came first. A load needs one Step
 * before the new level starts and is announced, and a loss needs a real second.
 */
#include "tests/flow/GameFixture.h"

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "flow/CostomLevelManager.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "framework/Statistics.h"
#include "services/MyAnalyticsManager.h"
#include "ui/input/Input_SO.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>

using namespace flow_test;
using Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager;
using My::Scriptables::Input_SO;
using My::Scriptables::Event::GlobalEvent;

namespace {

// A level template: a Level root named `name` and its front, like the authored ones.
std::string LevelText(const std::string& name) {
    // Doubled braces print as single ones, which leaves the name as the one placeholder. Position,
    // turn and scale differ from those of the parent that Start creates, so the placement test can
    // tell which of them survive loading. "#level" points the front at the root through its id.
    return fmt::format(R"({{ "name": "{}", "id": "level", "rotation": [0, 90, 0], "scale": 2,
        "position": [5, 5, 5], "components": [ {{ "type": "Level" }} ],
        "children": [ {{ "name": "Front", "components": [
            {{ "type": "CostomLevelManager", "level": "#level", "OnWIn": "@OnWin" }} ] }} ] }})",
                       name);
}

class LevelManagerTest : public GameTest {
protected:
    void SetUp() override {
        // Brings in Input_SO and the OnWin and OnLose channels, which the texts here and in Start
        // refer to with "@".
        LoadGameAssets({"input", "channels"});
        // The templates go in before the lists that name them with "$". "Bare" has no Level
        // component on purpose, for the test of authoring errors.
        world().assets().LoadTexts({{"L0", LevelText("L0")},
                                    {"L1", LevelText("L1")},
                                    {"L2", LevelText("L2")},
                                    {"Debug", LevelText("Debug")},
                                    {"Bare", R"({ "name": "Bare" })"}});
        world().assets().LoadTexts({
            {"Three", R"({ "type": "LevelContainer", "levels": ["$L0", "$L1", "$L2"] })"},
            {"One", R"({ "type": "LevelContainer", "levels": ["$L0"] })"},
            {"Empty", R"({ "type": "LevelContainer", "levels": [] })"},
            {"DebugOn", R"({ "type": "LevelContainer", "isDebug": true, "debugLevel": "$Debug",
                             "levels": ["$L0", "$L1", "$L2"] })"},
            {"DebugNone", R"({ "type": "LevelContainer", "isDebug": true, "levels": ["$L0"] })"},
            {"WithBare", R"({ "type": "LevelContainer", "levels": ["$Bare"] })"},
        });
        win_ = &world().assets().Get<GlobalEvent>("OnWin");
        lose_ = &world().assets().Get<GlobalEvent>("OnLose");
        win_->AddListener([this] { order_.push_back("win channel"); });
        lose_->AddListener([this] { order_.push_back("losing channel"); });
    }

    // A level manager on a parent at (1, 2, 3), started (its first frame has run).
    LevelManager& Start(const std::string& container, bool randomizer = false) {
        auto root = headless.Spawn(
            "Game" + container + (randomizer ? "R" : ""),
            fmt::format(R"({{ "name": "Game", "components": [ {{ "type": "LevelManager",
                "levelContainer": "@{}", "levelParent": "#parent",
                "levelRandomizerAfterAllLevelsCompleted": {}, "inputs": "@Input_SO",
                "OnWIn": "@OnWin", "OnLose": "@OnLose" }} ],
                "children": [ {{ "name": "Levels", "id": "parent", "position": [1, 2, 3] }} ] }})",
                        container, randomizer ? "true" : "false"));
        LevelManager& m = *root->GetComponent<LevelManager>();
        // Added before the first frame runs, so an event raised during that frame would be
        // recorded too.
        m.OnLevelLoaded.Add([this] { order_.push_back("loaded"); });
        m.OnLevelCompleted.Add([this] { order_.push_back("completed"); });
        m.OnLevelNotPassed.Add([this] { order_.push_back("not passed"); });
        // Starting loads no level by itself: CurrentLevel() stays empty until a test calls Load or
        // LoadLevel.
        Step();
        return m;
    }

    // Loads the level of the stored number and lets it start.
    std::string Load(LevelManager& m) {
        m.LoadLevel();
        // This frame starts the new level, which raises the loaded event, and removes the previous
        // level at its end.
        Step();
        return m.CurrentLevel()->entityName();
    }

    // Needs a loaded level with a front below it, since neither lookup is checked for null. Call
    // it again after each load, because the front goes with its level.
    static CostomLevelManager& Front(LevelManager& m) {
        return *m.CurrentLevel()->entity().GetComponentInChildren<CostomLevelManager>();
    }

    // Wins the current level through its front, then loads the next one.
    std::string WinAndLoadNext(LevelManager& m) {
        Front(m).Win();
        return Load(m);
    }

    int Count(const std::string& what) const {
        // Matches whole labels, so a misspelt one counts as 0 and would let a check for zero pass
        // unnoticed.
        return static_cast<int>(std::count(order_.begin(), order_.end(), what));
    }

    bool InputEnabled() {
        return world().assets().Get<Input_SO>("Input_SO").inputs->Gameplay().enabled();
    }

    GlobalEvent* win_ = nullptr;
    GlobalEvent* lose_ = nullptr;
    // Labels in the order the events came: "win channel" and "losing channel" from SetUp,
    // "loaded", "completed" and "not passed" from Start. Tests clear it to drop the entries of
    // their own preparation.
    std::vector<std::string> order_;
};

// No level is loaded here: starting the manager is enough to hand over the list's length and the
// randomizer flag.
TEST_F(LevelManagerTest, TellsAnalyticsTheListBeforeTheFirstFrame) {
    Start("Three", true);
    EXPECT_EQ(MyAnalyticsManager::_totalUniqueLevelsCount, 3);
    EXPECT_TRUE(MyAnalyticsManager::_levelRandomizer);
}

TEST_F(LevelManagerTest, PlaysTheListInOrderAndStartsAgainWithoutRandomizer) {
    LevelManager& m = Start("Three");
    // The first level is loaded before the loop, so seven wins make eight entries.
    std::vector<std::string> played{Load(m)};
    std::vector<bool> allCompleted;
    std::vector<int> playerLevels;
    for (int win = 0; win < 7; ++win) {
        played.push_back(WinAndLoadNext(m));
        allCompleted.push_back(Statistics::AllLevelsCompleted());
        playerLevels.push_back(Statistics::PlayerLevel());
    }
    EXPECT_THAT(played, testing::ElementsAre("L0", "L1", "L2", "L0", "L1", "L2", "L0", "L1"));
    // The third win beats L2, the last of the list. The number wraps from 2 to 0, and the flag
    // turns true and stays so through the later rounds.
    EXPECT_THAT(allCompleted, testing::ElementsAre(false, false, true, true, true, true, true));
    EXPECT_THAT(playerLevels, testing::ElementsAre(2, 3, 4, 5, 6, 7, 8));
    // Seven wins over three levels: 7 mod 3 = 1, which is L1, the last one played.
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 1);
}

TEST_F(LevelManagerTest, OneLevelIsPlayedAgainAfterEveryWin) {
    LevelManager& m = Start("One");
    EXPECT_EQ(Load(m), "L0");
    EXPECT_EQ(WinAndLoadNext(m), "L0");
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    EXPECT_EQ(WinAndLoadNext(m), "L0");
    EXPECT_EQ(Statistics::PlayerLevel(), 3);
    // With a single level the next number is (0 + 1) mod 1 = 0, while the player level still grows
    // by one per win, from 1 to 3.
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 0);
}

// Over several seeds: after the list has been played once, picks come in cycles that cover
// every level once, and a cycle never begins with the level that ended the one before.
class LevelRandomizerTest : public LevelManagerTest, public testing::WithParamInterface<int> {};

TEST_P(LevelRandomizerTest, PicksCoverEveryLevelPerCycleWithoutRepeatAtTheSeams) {
    // Seeded before the manager starts, so whatever it draws follows from the test parameter and a
    // failing seed can be run again.
    world().random().Seed(static_cast<uint64_t>(GetParam()));
    LevelManager& m = Start("Three", true);
    Load(m);
    // The first pass keeps the list's order even with the randomizer on: L0 was loaded above, then
    // come L1 and L2.
    EXPECT_EQ(WinAndLoadNext(m), "L1");
    EXPECT_EQ(WinAndLoadNext(m), "L2");
    std::vector<std::string> picks;
    // The first of these wins beats L2 and completes the list, so picks[0] is already a random
    // choice. Nine picks make three full cycles.
    for (int i = 0; i < 9; ++i)
        picks.push_back(WinAndLoadNext(m));
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    for (int cycle = 0; cycle < 3; ++cycle) {
        // A set drops duplicates, so three picks leave three names just when each level came once.
        // Cycle 1 takes picks[3] to picks[5], as the end of the range is exclusive.
        std::set<std::string> seen(picks.begin() + cycle * 3, picks.begin() + cycle * 3 + 3);
        EXPECT_EQ(seen.size(), 3u) << "cycle " << cycle << ": " << testing::PrintToString(picks);
        // Compares picks[3] with picks[2] and picks[6] with picks[5]. Cycle 0 has no earlier entry
        // in the vector to compare with.
        if (cycle > 0) {
            EXPECT_NE(picks[cycle * 3], picks[cycle * 3 - 1])
                << "cycle " << cycle << ": " << testing::PrintToString(picks);
        }
    }
    // Two wins before the loop and nine in it raise the player level from 1 to 12.
    EXPECT_EQ(Statistics::PlayerLevel(), 12);
}

// Range leaves out its end, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, LevelRandomizerTest, testing::Range(1, 13));

TEST_F(LevelManagerTest, DebugLevelIsLoadedEveryTimeWhileTheNumbersAdvance) {
    LevelManager& m = Start("DebugOn");
    std::vector<std::string> played{Load(m)};
    std::vector<int> numbers;
    for (int win = 0; win < 4; ++win) {
        played.push_back(WinAndLoadNext(m));
        numbers.push_back(Statistics::CurrentLevelNumber());
    }
    EXPECT_THAT(played, testing::Each(testing::Eq("Debug")));
    // The number still wraps at the length of the normal list, which is three, although none of
    // its levels is shown: 1, 2, 0, 1.
    EXPECT_THAT(numbers, testing::ElementsAre(1, 2, 0, 1));
    EXPECT_EQ(Statistics::PlayerLevel(), 5);
}

TEST_F(LevelManagerTest, ALossChangesNoStoredNumberAndAReloadPlaysTheSameLevel) {
    LevelManager& m = Start("Three");
    Load(m);
    WinAndLoadNext(m);
    Front(m).Loose();
    // Outlasts the second between giving up and the reported loss.
    StepSeconds(1.1);
    EXPECT_EQ(Count("not passed"), 1);
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 1);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    // The stored number is still 1, so loading without an index brings L1 back.
    EXPECT_EQ(Load(m), "L1");
}

TEST_F(LevelManagerTest, AnnouncesAWinAfterStoringTheNumbersThenRaisesTheChannel) {
    LevelManager& m = Start("Three");
    Load(m);
    int storedAtWin = -1, playerLevelAtWin = -1;
    // Runs inside the event and copies what is stored at that moment. Reading after Win() returned
    // could not show whether the numbers were stored before or after the announcement. A value
    // left at -1 would mean that the event did not come.
    m.OnLevelCompleted.Add([&] {
        storedAtWin = Statistics::CurrentLevelNumber();
        playerLevelAtWin = Statistics::PlayerLevel();
    });
    order_.clear();
    Front(m).Win();
    // The front raises the channel before the level's event, the manager once more after it.
    EXPECT_THAT(order_, testing::ElementsAre("win channel", "completed", "win channel"));
    EXPECT_EQ(storedAtWin, 1);
    EXPECT_EQ(playerLevelAtWin, 2);
}

TEST_F(LevelManagerTest, ALevelReportsOnlyItsFirstOutcome) {
    LevelManager& m = Start("Three");
    Load(m);
    order_.clear();
    Front(m).Win();
    Front(m).Loose();
    // Waits out the delay of a loss, so that a wrongly accepted one would have arrived before the
    // counts are read.
    StepSeconds(1.1);
    Front(m).Win(); // a last wave that reports twice
    EXPECT_EQ(Count("completed"), 1);
    EXPECT_EQ(Count("not passed"), 0);
    EXPECT_EQ(Count("losing channel"), 0);
    // The first win raises the channel twice, from the front and from the manager. The repeated
    // win adds the front's raise alone, which makes 3.
    EXPECT_EQ(Count("win channel"), 3); // the front's raise is not the manager's to stop
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
}

TEST_F(LevelManagerTest, TheLossArrivesOneRealSecondAfterGivingUpAndThenRaisesTheChannel) {
    LevelManager& m = Start("Three");
    Load(m);
    order_.clear();
    world().time().timeScale = 0; // the delay runs on real time
    Front(m).Loose();
    // 0.9 s and then 0.2 s bracket the one-second delay: nothing at 0.9 s, both entries by 1.1 s.
    // With game time stopped, a delay on scaled time would not end at all.
    StepSeconds(0.9);
    EXPECT_TRUE(order_.empty());
    StepSeconds(0.2);
    EXPECT_THAT(order_, testing::ElementsAre("not passed", "losing channel"));
}

TEST_F(LevelManagerTest, AGiveUpIsDroppedWhenTheLevelGoesFirst) {
    LevelManager& m = Start("Three");
    Load(m);
    Front(m).Loose();
    Step();
    // Replaces the level while its loss is still pending. The old level is destroyed in this
    // call's frame, and the loss goes with it.
    Load(m);
    // Removes the entry of the load just made. The 1.5 s that follow run past the moment at which
    // the loss would have come.
    order_.clear();
    StepSeconds(1.5);
    EXPECT_TRUE(order_.empty());
}

TEST_F(LevelManagerTest, InputIsSwitchedOffAtEveryLevelEvent) {
    LevelManager& m = Start("Three");
    auto& inputs = world().assets().Get<Input_SO>("Input_SO");
    inputs.Enable();
    Load(m);
    EXPECT_FALSE(InputEnabled()) << "after the level loaded";
    // Input is switched on again before each event. Otherwise the switch-off from the event before
    // would still hold and the next check would pass without testing anything.
    inputs.Enable();
    Front(m).Win();
    EXPECT_FALSE(InputEnabled()) << "after the win";
    Load(m);
    inputs.Enable();
    Front(m).Loose();
    StepSeconds(1.1);
    EXPECT_FALSE(InputEnabled()) << "after the loss";
}

TEST_F(LevelManagerTest, TheLoadedEventComesWhenTheNewLevelStartsNotDuringTheLoad) {
    LevelManager& m = Start("Three");
    // Calls LoadLevel directly because the Load helper also runs the frame, which would hide the
    // moment between loading and starting. CurrentLevel() is already set in that gap.
    m.LoadLevel();
    EXPECT_EQ(Count("loaded"), 0);
    ASSERT_TRUE(m.CurrentLevel());
    Step();
    EXPECT_EQ(Count("loaded"), 1);
    EXPECT_FLOAT_EQ(m.CurrentLevel()->levelProgress.Progress(), 0.0f);
    EXPECT_FLOAT_EQ(m.CurrentLevel()->levelProgress.maxValue(), 100.0f);
}

TEST_F(LevelManagerTest, PlacesTheLevelAtItsParentKeepingTheTemplateTurnAndScale) {
    LevelManager& m = Start("Three");
    Load(m);
    engine::Entity& level = m.CurrentLevel()->entity();
    EXPECT_EQ(level.parent()->name(), "Levels");
    // The template's own position (5, 5, 5) gives way to the parent's (1, 2, 3).
    EXPECT_EQ(level.transform().position(), engine::Vec3(1, 2, 3));
    // The template's turn of 90 degrees about y points forward along x. The tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(level.transform().forward().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(level.transform().localScale().x, 2.0f);
}

TEST_F(LevelManagerTest, TheOldLevelGoesAtTheEndOfTheFrameOfTheNextLoad) {
    LevelManager& m = Start("Three");
    Load(m);
    engine::Ref<engine::Entity> old(m.CurrentLevel()->entity());
    m.LoadLevel();
    EXPECT_TRUE(old) << "still there within the frame";
    // Within the frame both levels exist, so the current one must be a different entity from the
    // one about to go.
    EXPECT_NE(&m.CurrentLevel()->entity(), old.Get());
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(m.CurrentLevel()->entity().parent()->childCount(), 1u);
}

TEST_F(LevelManagerTest, TwoLoadsInOneFrameAnnounceOnlyTheLastLevel) {
    LevelManager& m = Start("Three");
    // This level is replaced before its first frame, so it is not announced as loaded.
    m.LoadLevel(2);
    m.LoadLevel(1);
    Step();
    EXPECT_EQ(Count("loaded"), 1);
    EXPECT_EQ(m.CurrentLevel()->entityName(), "L1");
    order_.clear();
    Front(m).Win();
    // A single count shows that the dropped level left no second subscription behind in the
    // manager.
    EXPECT_EQ(Count("completed"), 1);
}

TEST_F(LevelManagerTest, DeveloperLoadByIndexLeavesTheNumberAlone) {
    LevelManager& m = Start("Three");
    m.LoadLevel(2);
    Step();
    EXPECT_EQ(m.CurrentLevel()->entityName(), "L2");
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 0);
    EXPECT_EQ(m.currentLevelNumber(), 0);
    // A win there advances from the working number, not from the level shown.
    Front(m).Win();
    // The working number goes from 0 to 1. Counting on from the shown L2 would have wrapped to 0.
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 1);
}

// The list got shorter between versions: the stored number wraps instead of loading nothing.
TEST_F(LevelManagerTest, AStoredNumberPastTheListWrapsIsStoredAndWarned) {
    struct Case {
        int stored;
        const char* loaded;
        int storedAfter;
    };
    // The wrap is a remainder that stays in 0 to 2: 5 gives 2, 3 gives 0 and -1 gives 2. Plain %
    // in C++ would leave -1 negative and outside the list.
    for (Case c : {Case{5, "L2", 2}, Case{3, "L0", 0}, Case{-1, "L2", 2}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        log().Clear();
        // Stored before the manager starts, so it meets the number as one left by an earlier run.
        Statistics::SetCurrentLevelNumber(c.stored);
        LevelManager& m = Start("Three");
        EXPECT_EQ(Load(m), c.loaded);
        EXPECT_EQ(Statistics::CurrentLevelNumber(), c.storedAfter);
        EXPECT_EQ(log().Texts(engine::LogLevel::Warning).size(), 1u);
        // Clears away this level and its manager at once, so the next case begins with a new
        // manager alone.
        m.UnloadLevel(true);
        world().DestroyImmediate(m.entity());
    }
}

TEST_F(LevelManagerTest, AuthoringErrorsNameTheListOrTemplate) {
    struct Case {
        const char* container;
        const char* message;
    };
    for (Case c :
         {Case{"Empty", "LevelContainer \"Empty\" lists no levels"},
          Case{"DebugNone", "LevelContainer \"DebugNone\" is in debug mode but has no "
                            "debug level"},
          Case{"WithBare", "Level template \"Bare\" has no Level component at its root"}}) {
        SCOPED_TRACE(c.container);
        LevelManager& m = Start(c.container);
        // Caught by hand because the full message is compared, not just the type. The failure line
        // is reached when LoadLevel returns without throwing.
        try {
            m.LoadLevel();
            ADD_FAILURE() << "no error";
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A refused load leaves no current level, and the check after it shows that no entity of
        // the bad template stays in the scene.
        EXPECT_FALSE(m.CurrentLevel());
        EXPECT_EQ(world().activeScene().FindEntity("Bare"), nullptr) << "nothing half-built";
        world().DestroyImmediate(m.entity());
    }
    LevelManager& m = Start("Three");
    // An index passed in is not wrapped the way a stored number is: with three levels 0 to 2 are
    // valid, and 3 throws.
    EXPECT_THROW(m.LoadLevel(3), engine::IndexOutOfRangeError);
}

} // namespace
