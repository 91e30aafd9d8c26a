/*
 * Checks the analytics facade by what goes in and what comes out: static calls report level
 * starts, wins, failures and smaller events, and the tests read back log lines, events recorded by
 * the kit and counters in the preferences. The calls depend on each other through the facade's
 * static state, since a start sets the level number, name and loop that a later win or failure
 * reports. The facade has to be created first, because that is when it loads the stored counters.
 * A separate timer component hears of starts and finishes from it and supplies the whole seconds
 * played. The last tests cover counters kept across two worlds and the component that initialises
 * the kit.
 */
#include "engine/core/Time.h"
#include "services/AnalyticsKitSetup.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAnalyticsManager.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <unistd.h>

using namespace Brackenfold::Scripts::MyAnalytics;
using engine::sdk::AnalyticsEvent;
using engine::sdk::ProgressionStatus;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {
// The helpers take the whole name because its spelling differs by event: a start is reported as
// "Level 1", a win or failure as "Level1".
AnalyticsEvent Start(const std::string& name) {
    return AnalyticsEvent::Progression(ProgressionStatus::Start, name);
}
AnalyticsEvent Complete(const std::string& name, int score) {
    return AnalyticsEvent::Progression(ProgressionStatus::Complete, name, score);
}
AnalyticsEvent Fail(const std::string& name, int score) {
    return AnalyticsEvent::Progression(ProgressionStatus::Fail, name, score);
}
} // namespace

class AnalyticsFacadeTest : public services_test::ServicesTest {
protected:
    MyAnalyticsManager& CreateFacade() { return AddOn<MyAnalyticsManager>("Analytics"); }
    std::vector<std::string> AnalyticsLines() { return Lines("Analytics - "); }
};

TEST_F(AnalyticsFacadeTest, FirstRunFirstLevelStart) {
    CreateFacade();
    MyAnalyticsManager::SetUniqueLevelsCount(3);
    MyAnalyticsManager::SetLevelsRandomizer(true);
    // The level's name and its analytics number are separate: the level named 0 is the first one
    // started, so it is reported as number 1. It is not random although the randomizer is on, as 1
    // is not past the 3 unique levels.
    MyAnalyticsManager::LevelStart("0", "default", "easy");

    EXPECT_THAT(AnalyticsLines(),
                ElementsAre("Analytics - LevelStart: currentLevel: 1 levelName: 0 "
                            "totalLevelsPlayed: 1 levelLoop: 1 levelDiff: easy "
                            "levelRandom: False"));
    EXPECT_THAT(kit().events(), ElementsAre(Start("Level 1")));
    // The fallbacks of -1 and ? differ from the expected values, so a key that was never written
    // fails the check.
    EXPECT_EQ(prefs().GetInt("Analytics_SessionCounter", -1), 1);
    EXPECT_EQ(prefs().GetInt("Analytics_TotalLevelStartCounter", -1), 1);
    EXPECT_EQ(prefs().GetInt("Analytics_LevelIncrementalNumber", -1), 1);
    EXPECT_EQ(prefs().GetString("Analytics_LevelPreviousNumber", "?"), "0");
}

TEST_F(AnalyticsFacadeTest, StoredCountersAreLoadedOnceAndCarriedOn) {
    // The state an earlier run would have left behind. It has to be stored before the facade is
    // created, as that is when it is read.
    prefs().SetInt("Analytics_SessionCounter", 4);
    prefs().SetInt("Analytics_TotalLevelStartCounter", 10);
    prefs().SetInt("Analytics_LevelIncrementalNumber", 5);
    prefs().SetString("Analytics_LevelPreviousNumber", "2");
    CreateFacade();
    CreateFacade(); // a second facade stays inert: no second session
    EXPECT_EQ(prefs().GetInt("Analytics_SessionCounter"), 5);
    EXPECT_EQ(MyAnalyticsManager::_sessionCounter, 5);
    MyAnalyticsManager::SetUniqueLevelsCount(3);

    MyAnalyticsManager::LevelStart("2", "default", "easy"); // the level of last run: same number
    // A name other than the previous one raises the number from 5 to 6. Both starts count towards
    // the total, which goes from 10 to 12.
    MyAnalyticsManager::LevelStart("3", "default", "easy");
    EXPECT_THAT(kit().events(), ElementsAre(Start("Level 5"), Start("Level 6")));
    EXPECT_EQ(prefs().GetInt("Analytics_TotalLevelStartCounter"), 12);
    EXPECT_EQ(prefs().GetInt("Analytics_LevelIncrementalNumber"), 6);
    EXPECT_EQ(prefs().GetString("Analytics_LevelPreviousNumber"), "3");
    EXPECT_THAT(AnalyticsLines().back(),
                testing::HasSubstr("currentLevel: 6 levelName: 3 totalLevelsPlayed: 12 "));
}

TEST_F(AnalyticsFacadeTest, RestartOfTheSameLevelKeepsItsNumberAndCountsTheStart) {
    CreateFacade();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    prefs().SetString("Analytics_LevelPreviousNumber", "marker"); // must not be rewritten
    // The store holds the marker while the facade compares with this value in memory. The level
    // thus counts as the same one, and any write to the store would replace the marker.
    MyAnalyticsManager::_levelPreviousNumber = "0";
    MyAnalyticsManager::LevelRestart();
    MyAnalyticsManager::LevelStart("0", "default", "easy");

    EXPECT_THAT(kit().events(), ElementsAre(Start("Level 1"), Start("Level 1")));
    EXPECT_EQ(MyAnalyticsManager::_totalLevelStartCounter, 2);
    EXPECT_EQ(prefs().GetInt("Analytics_TotalLevelStartCounter"), 2);
    EXPECT_EQ(prefs().GetString("Analytics_LevelPreviousNumber"), "marker");
    EXPECT_FALSE(MyAnalyticsManager::_isRestart) << "cleared by the level start";
}

// The loop is the number divided by the level count, rounded down, plus one: 2 / 3 + 1 = 1, 3 / 3
// + 1 = 2, 100 / 3 + 1 = 34. With no levels it is 1. A start is random when the randomizer is on
// and the number is greater than the count, so with 3 levels number 3 is not random and 4 is.
TEST_F(AnalyticsFacadeTest, LoopAndRandomFollowTheAnalyticsNumber) {
    struct Case {
        int levels;
        bool randomizer;
        int number; // the analytics number of the start
        int loop;
        const char* random;
    } cases[] = {{3, true, 1, 1, "False"},     {3, true, 2, 1, "False"},  {3, true, 3, 2, "False"},
                 {3, true, 4, 2, "True"},      {3, false, 4, 2, "False"}, {3, true, 7, 3, "True"},
                 {3, false, 100, 34, "False"}, {0, true, 1, 1, "True"}};
    CreateFacade();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, randomizer " << c.randomizer
                                        << ", number " << c.number);
        // Each row expects exactly one line, so those of the row before have to go.
        log().Clear();
        MyAnalyticsManager::SetUniqueLevelsCount(c.levels);
        MyAnalyticsManager::SetLevelsRandomizer(c.randomizer);
        // One less than the wanted number, because a start under a new name adds one.
        MyAnalyticsManager::_levelIncrementalNumber = c.number - 1;
        MyAnalyticsManager::LevelStart("level" + std::to_string(c.number), "default", "easy");
        EXPECT_EQ(MyAnalyticsManager::_levelLoop, c.loop);
        ASSERT_EQ(AnalyticsLines().size(), 1u);
        EXPECT_THAT(AnalyticsLines()[0],
                    testing::EndsWith("levelLoop: " + std::to_string(c.loop) +
                                      " levelDiff: easy levelRandom: " + c.random));
    }
}

TEST_F(AnalyticsFacadeTest, WinReportsTheWholeSecondsOfGameTimeSinceTheStart) {
    CreateFacade();
    // The timer learns of the start through the facade's OnLevelStart, so it has to be there
    // before LevelStart is called.
    AddOn<LevelLengthTimer>("Timer");
    Step();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    // The extra 0.4 s shows that the fraction is dropped and keeps the result clear of a whole
    // second, where the rounding of many 0.1 s frames could tip it either way.
    StepSeconds(12.4, 0.1f);
    kit().Clear();
    log().Clear();
    MyAnalyticsManager::LevelWin(0);

    EXPECT_THAT(
        AnalyticsLines(),
        ElementsAre("Analytics - LevelWin: currentLevel: 1 levelName: 0 totalLevelsPlayed: 1 "
                    "score: 0 time: 12 progress: 100 levelDiff: easy"));
    // The duration goes out as an event of its own, with the level number at the end of its name
    // and the seconds as its value.
    EXPECT_THAT(kit().events(), ElementsAre(Complete("Level1", 0),
                                            AnalyticsEvent::Design("Levels:Duration:1", 12)));
    EXPECT_FALSE(MyAnalyticsManager::_isLevelStarted);

    StepSeconds(3, 0.1f);
    EXPECT_EQ(LevelLengthTimer::Value, 12) << "the finish stops the count";

    MyAnalyticsManager::LevelStart("1", "default", "easy");
    EXPECT_EQ(LevelLengthTimer::Value, 0) << "a start counts from zero again";
    // The 0.05 s over keeps the sum of the frames from falling just short of 2.
    StepSeconds(2.05, 0.1f);
    EXPECT_EQ(LevelLengthTimer::Value, 2);
}

TEST_F(AnalyticsFacadeTest, TimerCountsGameTimeOnly) {
    CreateFacade();
    AddOn<LevelLengthTimer>("Timer");
    Step();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    // At half speed 4.05 s of real time are about 2.02 s of game time, so the timer shows 2;
    // counting real time it would show 4.
    world().time().timeScale = 0.5f;
    StepSeconds(4.05, 0.1f);
    EXPECT_EQ(LevelLengthTimer::Value, 2);
}

TEST_F(AnalyticsFacadeTest, DisabledTimerNeitherHearsNorCounts) {
    CreateFacade();
    auto& timer = AddOn<LevelLengthTimer>("Timer");
    Step();
    // Disabling takes the timer off the facade's event, so the start below does not reach it and
    // its value stays 0.
    timer.SetEnabled(false);
    EXPECT_EQ(MyAnalyticsManager::OnLevelStart.Count(), 1u)
        << "only the do-nothing listener is left";
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    StepSeconds(3, 0.1f);
    EXPECT_EQ(LevelLengthTimer::Value, 0);
}

TEST_F(AnalyticsFacadeTest, WinWithoutAStartSendsItsEventsButNoLine) {
    CreateFacade();
    // No start has raised the number, so the events name level 0, and with no timer running the
    // duration is 0. The log line belongs to a started level and is left out, but the score still
    // goes out.
    MyAnalyticsManager::LevelWin(7);
    EXPECT_THAT(AnalyticsLines(), IsEmpty());
    EXPECT_THAT(kit().events(),
                ElementsAre(Complete("Level0", 7), AnalyticsEvent::Design("Levels:Duration:0", 0)));
}

TEST_F(AnalyticsFacadeTest, FailureSaysRestartUntilTheNextLevelStart) {
    CreateFacade();
    MyAnalyticsManager::SetUniqueLevelsCount(3);
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    MyAnalyticsManager::LevelFailed(0, 0);
    MyAnalyticsManager::LevelRestart(); // soft restart: no level start follows yet
    // A second failure on the same start: the restart noted just before turns its result from lose
    // to restart, while the total of levels played stays at 1.
    MyAnalyticsManager::LevelFailed(0, 0);
    // Clears the restart note, so the next failure says lose again. The total rises to 2, but the
    // number stays 1 because the name is the same.
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    // Progress comes first and score second: the line has score 3 and progress 40, and the event
    // carries the 3.
    MyAnalyticsManager::LevelFailed(40, 3);

    // The text common to the three failure lines. They are compared whole, including the missing
    // space before Result, so any change to the format shows up here.
    const std::string head = "Analytics - LevelFailed: currentLevel: 1 levelName: 0 ";
    EXPECT_THAT(
        AnalyticsLines(),
        ElementsAre(testing::StartsWith("Analytics - LevelStart"),
                    head + "totalLevelsPlayed: 1 levelDiff: easy levelLoop: 1 levelRandom: False "
                           "score: 0 time: 0 progress: 0Result: lose",
                    head + "totalLevelsPlayed: 1 levelDiff: easy levelLoop: 1 levelRandom: False "
                           "score: 0 time: 0 progress: 0Result: restart",
                    testing::StartsWith("Analytics - LevelStart"),
                    head + "totalLevelsPlayed: 2 levelDiff: easy levelLoop: 1 levelRandom: False "
                           "score: 3 time: 0 progress: 40Result: lose"));
    EXPECT_THAT(kit().events(),
                ElementsAre(Start("Level 1"), Fail("Level1", 0),
                            AnalyticsEvent::Design("Levels:Duration:1", 0), Fail("Level1", 0),
                            AnalyticsEvent::Design("Levels:Duration:1", 0), Start("Level 1"),
                            Fail("Level1", 3), AnalyticsEvent::Design("Levels:Duration:1", 0)));
}

TEST_F(AnalyticsFacadeTest, RestartedStartStillLogsTheRandomPickButReportsItNoLonger) {
    CreateFacade();
    MyAnalyticsManager::SetUniqueLevelsCount(3);
    // The next start becomes number 4, past the 3 unique levels, and so counts as a random pick.
    MyAnalyticsManager::_levelIncrementalNumber = 3;
    MyAnalyticsManager::LevelRestart();
    MyAnalyticsManager::LevelStart("5", "default", "easy");
    MyAnalyticsManager::LevelFailed(0, 0);
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], testing::EndsWith("levelRandom: True"));
    // The start was marked as a restart, so the failure that follows no longer says random,
    // although the line of the start itself did. The result is lose because the start cleared the
    // mark.
    EXPECT_THAT(lines[1], testing::HasSubstr("levelRandom: False"));
    EXPECT_THAT(lines[1], testing::EndsWith("Result: lose"));
}

TEST_F(AnalyticsFacadeTest, SmallerReportsWriteTheirLinesAndEvents) {
    CreateFacade();
    // Each row gives a call with the full list of log lines and kit events it may cause; an empty
    // list means it must leave none of that kind.
    struct Case {
        std::function<void()> call;
        std::vector<std::string> lines;
        std::vector<AnalyticsEvent> events;
    } cases[] = {
        {[] { MyAnalyticsManager::Tutorial("Tap To Shoot"); },
         {},
         {Start("tutorial: step_name - Tap To Shoot")}},
        {[] { MyAnalyticsManager::LevelUp(3); }, {"Analytics - LevelUp: 3"}, {}},
        {[] { MyAnalyticsManager::Log("Shop", "open"); },
         {"Analytics - Log: Shop"},
         {AnalyticsEvent::Progression(ProgressionStatus::Undefined, "param1 open")}},
        {[] { MyAnalyticsManager::LogItemUpgrade("gun", "2"); },
         {"Analytics - Log: LogItemUpgrade"},
         {}},
        {[] { MyAnalyticsManager::SkinUnlockEvent("red", "coins"); },
         {"SkinUnlockEvent: red coins"},
         {}},
        {[] {
             // The fourth argument does not appear in the line, which is made of the other four.
             MyAnalyticsManager::AdsEvent("video_ads_started", "interstitial", "Restart", "ignored",
                                          false);
         },
         {"Ads Event: video_ads_started interstitial Restart False"},
         {}},
        {[] { MyAnalyticsManager::AdsEvent("video_ads_watch", "rewarded", "default", "", true); },
         {"Ads Event: video_ads_watch rewarded default True"},
         {}},
        {[] {
             // Four reports in one row, because none of them may write a line or send an event.
             MyAnalyticsManager::TutorialStarted();
             MyAnalyticsManager::InterstitialShow("Next Level");
             MyAnalyticsManager::RewardedClosed("default", true);
             MyAnalyticsManager::BannerShow();
         },
         {},
         {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Log and kit are compared whole, so what the facade's creation and the earlier rows left
        // has to go first.
        log().Clear();
        kit().Clear();
        cases[i].call();
        std::vector<std::string> texts;
        for (const auto& l : log().lines())
            texts.push_back(l.text);
        // Looks at every log line and not only those starting with "Analytics - ", since some rows
        // write other prefixes.
        EXPECT_EQ(texts, cases[i].lines);
        EXPECT_EQ(kit().events(), cases[i].events);
    }
}

TEST(AnalyticsCounters, SurviveAProgramRestartThroughTheStore) {
    const testing_support::ScratchFolder scratch("analytics");
    const auto folder = scratch.Sub("store");
    // Each pass stands for one run of the program: the world ends with the loop body, and only the
    // folder carries the counters on. Run 1 starts level 0 and run 2 level 1, so the number, the
    // total and the session count all equal the run.
    for (int run = 1; run <= 2; ++run) {
        testing_support::HeadlessWorld w;
        // The store has to be in place before the facade is added, because the facade reads and
        // raises the session count on creation.
        engine::Prefs::Install(w.world(), engine::Prefs::OpenFolder(folder.string()));
        w.CreateEntity("Analytics").AddComponent<MyAnalyticsManager>();
        EXPECT_EQ(MyAnalyticsManager::_sessionCounter, run);
        MyAnalyticsManager::LevelStart(std::to_string(run - 1), "default", "easy");
        EXPECT_EQ(MyAnalyticsManager::_levelIncrementalNumber, run);
        EXPECT_EQ(MyAnalyticsManager::_totalLevelStartCounter, run);
    }
}

class AnalyticsKitSetupTest : public services_test::ServicesTest {};

TEST_F(AnalyticsKitSetupTest, InitialisesAtOnceOffApplesMobilePlatform) {
    AddOn<AnalyticsKitSetup>("Kit");
    EXPECT_EQ(kit().initializeCount(), 0) << "not before its first frame";
    Step();
    EXPECT_EQ(kit().initializeCount(), 1);
    EXPECT_EQ(kit().trackingRequests(), 0);
    // Further frames must not initialise the kit a second time.
    Step(10);
    EXPECT_EQ(kit().initializeCount(), 1);
}

TEST_F(AnalyticsKitSetupTest, OnApplesMobilePlatformEveryConsentAnswerInitialises) {
    using engine::sdk::TrackingAuthorization;
    // Set before the component is added, as its first frame decides by the platform whether to ask
    // for consent.
    backends().platform = engine::sdk::TargetPlatform::AppleMobile;
    for (auto answer : {TrackingAuthorization::NotDetermined, TrackingAuthorization::Restricted,
                        TrackingAuthorization::Denied, TrackingAuthorization::Authorized}) {
        SCOPED_TRACE(engine::sdk::TrackingAuthorizationName(answer));
        // The count grows over the loop, so each round is measured against its own starting value.
        const int before = kit().initializeCount();
        auto& setup = AddOn<AnalyticsKitSetup>("Kit");
        Step();
        EXPECT_EQ(kit().initializeCount(), before) << "waits for the answer";
        EXPECT_TRUE(kit().AnswerTracking(answer));
        EXPECT_EQ(kit().initializeCount(), before + 1);
        // Removes this round's component, so the next answer meets only the new one.
        world().DestroyImmediate(setup.entity());
    }
    // One request for each of the four answers, denied and restricted ones included.
    EXPECT_EQ(kit().trackingRequests(), 4);
}
