/*
 * Drives the booted game scene through level start, win, loss, continue and restart, and checks
 * what each leaves behind: windows, analytics events, haptics, saved values and the loaded level.
 * The tests boot the scene first, then act through the level's front, a window's button or the
 * controller. ClickButton gives its result within the call, while Tap goes through the UI. Effects
 * that wait for the end of the frame or for a delay need Step or StepSeconds before they can be
 * read. The recorders accumulate calls, so some tests clear them first to leave earlier ones out.
 */
#include "tests/flow/GameSceneFixture.h"

#include "engine/core/Template.h"
#include "engine/sdk/AnalyticsKit.h"
#include "framework/GlobalEvent.h"
#include "framework/MoneyHandler.h"
#include "framework/Settings.h"
#include "framework/Statistics.h"
#include "services/MyAnalyticsManager.h"
#include "services/Vibrations.h"
#include "ui/input/Input_SO.h"

#include <gmock/gmock.h>

using namespace flow_test;
using engine::sdk::AnalyticsEvent;
using engine::sdk::HapticCall;
using engine::sdk::HapticType;
using engine::sdk::ProgressionStatus;
using testing::ElementsAre;
using Analytics = Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager;

namespace {

TEST_F(GameSceneTest, AFirstStartLoadsLevelZeroAndReportsItsStart) {
    Boot(true);
    EXPECT_EQ(world().activeScene().name(), "Game");
    EXPECT_EQ(world().targetFrameRate, 60);
    EXPECT_EQ(CurrentLevelName(), "Level 1");
    // Analytics counts from zero and keeps the number as text: entity "Level 1" is "0" here, and
    // "Level 2" becomes "1".
    EXPECT_EQ(Analytics::_levelCurrentName, "0");
    EXPECT_EQ(Analytics::_levelType, "default");
    EXPECT_EQ(Analytics::_levelDifficulty, "easy");
    EXPECT_THAT(ProgressionEvents(),
                ElementsAre(AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 1")));
    EXPECT_TRUE(ui().GameWindow().IsShown());
    EXPECT_FALSE(ui().VictoryWindow().IsShown());
    EXPECT_FALSE(ui().LosingWindow().IsShown());
    EXPECT_FALSE(fireworks().entity().activeSelf());
}

TEST_F(GameSceneTest, AWinShowsTheVictoryWindowWithFireworksAHapticAndTheReport) {
    Boot();
    // Drops the start event recorded during the boot, so the exact list below holds just what the
    // win sends.
    kit().Clear();
    // The duration event carries whole seconds: 3.2 s of play is expected as 3.
    StepSeconds(3.2);
    Front().Win();
    EXPECT_FALSE(ui().GameWindow().IsShown());
    EXPECT_FALSE(ui().VictoryWindow().IsShown()) << "the victory window waits its delay";
    EXPECT_TRUE(fireworks().entity().activeInHierarchy());
    EXPECT_TRUE(fireworks().isPlaying());
    // ElementsAre compares content and order. The completion event spells the level "Level1",
    // without the space that the start event has, so a change to either spelling breaks this list.
    EXPECT_THAT(kit().events(),
                ElementsAre(AnalyticsEvent::Progression(ProgressionStatus::Complete, "Level1", 0),
                            AnalyticsEvent::Design("Levels:Duration:1", 3)));
    Step();
    // The gated road plays the selection as a 30 ms vibration at the end of the frame.
    EXPECT_THAT(haptics().calls(), ElementsAre(HapticCall::Vibration(30)));
    // 1.0 + 0.5 + 0.25 + 0.05 = 1.8 s, long enough for the delay checked above to have passed.
    StepSeconds(kVictoryReady);
    EXPECT_TRUE(ui().VictoryWindow().IsShown());
    EXPECT_EQ(ui().VictoryWindow().completedLevelNumberTextRef().text, "LEVEL 1 COMPLETED");
}

TEST_F(GameSceneTest, ContinuingWithoutAnAdvertisementSwapsLevelsWithinThePress) {
    Boot();
    Front().Win();
    // Taken before the press, because CurrentLevel() already answers with the new level
    // afterwards. The reference turns false once its entity is destroyed, which tells a pending
    // destroy from a finished one.
    engine::Ref<engine::Entity> old(levels().CurrentLevel()->entity());
    // No interstitial was loaded, so the press goes straight on and the next level exists when
    // this call returns.
    ui().VictoryWindow().ContinueButton().ClickButton();
    EXPECT_EQ(CurrentLevelName(), "Level 2");
    EXPECT_TRUE(old) << "the old level goes at the end of the frame";
    EXPECT_GT(world().pendingDestroyCount(), 0u);
    Step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(ui().GameWindow().IsShown());
    EXPECT_FALSE(fireworks().entity().activeSelf());
    EXPECT_EQ(ProgressionEvents().back(),
              AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 2"));
    EXPECT_EQ(Analytics::_levelCurrentName, "1");
}

TEST_F(GameSceneTest, ContinuingSavesTheMoney) {
    Boot();
    MoneyHandler::AddMoney(25);
    Front().Win();
    // The default of -1 tells a key that was not written from a saved zero. The win alone writes
    // nothing; the continue press below does.
    EXPECT_EQ(prefs().GetInt("DataValue MoneyDataKey", -1), -1);
    ui().VictoryWindow().ContinueButton().ClickButton();
    EXPECT_EQ(prefs().GetInt("DataValue MoneyDataKey", -1), 25);
}

TEST_F(GameSceneTest, WithAnAdvertisementTheNextLevelWaitsForItsClose) {
    Boot();
    connector().LoadInterstitial();
    StepSeconds(61); // the facade's first pacing period
    Front().Win();
    ui().VictoryWindow().ContinueButton().ClickButton();
    EXPECT_THAT(connector().InterstitialPlacements(), ElementsAre("Next Level"));
    EXPECT_EQ(CurrentLevelName(), "Level 1");
    StepSeconds(5);
    // The press alone did not load anything, and no timeout steps in during these five seconds.
    EXPECT_EQ(CurrentLevelName(), "Level 1")
        << "an advertisement that never closes keeps the level";
    // The next level loads inside the close callback, so no Step is needed before the name is
    // read.
    connector().CloseInterstitial();
    EXPECT_EQ(CurrentLevelName(), "Level 2");
}

TEST_F(GameSceneTest, ALossShowsTheLosingWindowWithTheFailureHapticAndReport) {
    Boot();
    kit().Clear();
    GateFalls();
    // The fallen gate opens just the second chance. The loss itself starts with the next call,
    // which gives up.
    EXPECT_TRUE(UI::LosingWindow::FakeLost);
    ui().LosingWindow().LooseForRealXD();
    // The level reports its loss one second after giving up, so 1.1 s passes that point with a
    // small margin.
    StepSeconds(1.1);
    EXPECT_TRUE(ui().LosingWindow().IsShown());
    EXPECT_FALSE(ui().GameWindow().IsShown());
    EXPECT_THAT(ProgressionEvents(),
                ElementsAre(AnalyticsEvent::Progression(ProgressionStatus::Fail, "Level1", 0)));
    EXPECT_THAT(haptics().calls(),
                ElementsAre(HapticCall::Haptic(HapticType::Failure,
                                               My::Scriptables::Container::Vibrations::kOptions)));
    EXPECT_THAT(Lines("Analytics - LevelFailed"), ElementsAre(testing::EndsWith("Result: lose")));
}

TEST_F(GameSceneTest, RestartingAfterALossReloadsTheSameLevelAndKeepsTheNumbers) {
    Boot();
    Front().Win();
    ui().VictoryWindow().ContinueButton().ClickButton();
    Step();
    GateFalls();
    ui().LosingWindow().LooseForRealXD();
    StepSeconds(1.1);
    // Level 2 is loaded again under the same name, so the name alone could not show a reload. The
    // reference to the old entity does.
    engine::Ref<engine::Entity> old(levels().CurrentLevel()->entity());
    ui().LosingWindow().RestartButton().ClickButton();
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(CurrentLevelName(), "Level 2");
    // The stored number counts from 0 and the player level from 1. The one win moved them from 0
    // and 1 to 1 and 2; the loss and the reload leave both alone.
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 1);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
}

TEST_F(GameSceneTest, TheInGameRestartReloadsRaisesTheChannelAndReportsNoFailure) {
    Boot();
    int restarts = 0;
    world().assets().Get<My::Scriptables::Event::GlobalEvent>("OnRestart").AddListener([&] {
        ++restarts;
    });
    engine::Ref<engine::Entity> old(levels().CurrentLevel()->entity());
    haptics().Clear();
    ui().GameWindow().RestartButton().ClickButton();
    Step();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(old);
    EXPECT_EQ(CurrentLevelName(), "Level 1");
    // The second start belongs to the reloaded level. A failure reported for the abandoned one
    // would stand between the two and break the match.
    EXPECT_THAT(ProgressionEvents(),
                ElementsAre(AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 1"),
                            AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 1")));
    EXPECT_FALSE(Analytics::_isRestart) << "cleared by the new level's start";
    EXPECT_THAT(haptics().calls(),
                ElementsAre(HapticCall::Haptic(HapticType::LightImpact,
                                               My::Scriptables::Container::Vibrations::kOptions)));
    // The reloaded level starts with gameplay input switched off, as after other loads.
    EXPECT_FALSE(
        world().assets().Get<My::Scriptables::Input_SO>("Input_SO").inputs->Gameplay().enabled());
}

TEST_F(GameSceneTest, TheSoftRestartHidesTheLosingWindowAndTheLevelPlaysOn) {
    Boot();
    ui().LosingWindow().Enable(true, 0, 0);
    // Keeps the address, since a reloaded level would carry the same name. The comparison at the
    // end proves that the very same object plays on.
    Level* level = levels().CurrentLevel().Get();
    controller().Restart(true);
    EXPECT_THAT(Lines("Restart"), ElementsAre("Restart"));
    EXPECT_TRUE(Analytics::_isRestart);
    EXPECT_TRUE(ui().LosingWindow().canvasGroupRef().blocksRaycasts) << "hides over 0.25 s";
    // The first 0.3 s outlasts the 0.25 s hide, after which touches are released. The transparency
    // is read after another 0.3 s.
    StepSeconds(0.3);
    EXPECT_FALSE(ui().LosingWindow().canvasGroupRef().blocksRaycasts);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ui().LosingWindow().canvasGroupRef().alpha(), 0);
    EXPECT_EQ(levels().CurrentLevel().Get(), level);
    EXPECT_TRUE(connector().requests().empty());
}

// A restart during the second chance: the pause must not carry over into the next level.
TEST_F(GameSceneTest, EitherRestartEndsASecondChance) {
    Boot();
    GateFalls();
    ASSERT_TRUE(UI::LosingWindow::FakeLost);
    ui().LosingWindow().RestartButton().ClickButton();
    EXPECT_FALSE(UI::LosingWindow::FakeLost) << "restart button";
    // Lets the reloaded level run its first frame before its gate falls.
    Step();
    GateFalls();
    ASSERT_TRUE(UI::LosingWindow::FakeLost);
    controller().Restart(false);
    EXPECT_FALSE(UI::LosingWindow::FakeLost) << "soft restart";
    // The gate can fall again and open a new second chance.
    GateFalls();
    EXPECT_TRUE(UI::LosingWindow::FakeLost);
}

TEST_F(GameSceneTest, TheWinHapticHonoursTheSettingTheRestartHapticDoesNot) {
    Boot();
    Settings::SetVibrationEnabled(false);
    haptics().Clear();
    Front().Win();
    // The win haptic plays at the end of the frame. Without this step the empty list would prove
    // nothing about the setting.
    Step();
    EXPECT_TRUE(haptics().calls().empty());
    ui().VictoryWindow().ContinueButton().ClickButton();
    ui().GameWindow().RestartButton().ClickButton();
    Step();
    // One entry from two presses: continuing adds no haptic, and the restart's plays although
    // vibration is switched off.
    EXPECT_THAT(haptics().calls(),
                ElementsAre(HapticCall::Haptic(HapticType::LightImpact,
                                               My::Scriptables::Container::Vibrations::kOptions)));
}

TEST_F(GameSceneTest, LevelProgressReachesTheBarUntilTheLevelIsWon) {
    Boot();
    Level& level = *levels().CurrentLevel();
    // The bar shows the value's share of the range: 40 between 0 and 100 fills 0.4.
    level.OnProgressUpdated.Invoke(LevelProgress(40, 0, 100));
    EXPECT_FLOAT_EQ(ui().GameWindow().progressImageRef().fillAmount(), 0.4f);
    Front().Win();
    level.OnProgressUpdated.Invoke(LevelProgress(80, 0, 100));
    // The level still exists after the win and can raise its event, but the bar reads 0 and not
    // the 0.8 that 80 of 100 would give.
    EXPECT_FLOAT_EQ(ui().GameWindow().progressImageRef().fillAmount(), 0.0f);
}

TEST_F(GameSceneTest, RestartWithoutALevelStopsAfterTheChannel) {
    Boot();
    int restarts = 0;
    world().assets().Get<My::Scriptables::Event::GlobalEvent>("OnRestart").AddListener([&] {
        ++restarts;
    });
    levels().UnloadLevel(true);
    StepSeconds(0.5);
    Tap(ui().GameWindow().RestartButton()); // the UI runs the click through the guarded road
    // The channel is raised before the missing level stops the restart, so its listeners run once.
    // The restart flag is still unset at that point, and the press ends as one logged error.
    EXPECT_EQ(restarts, 1);
    EXPECT_THAT(log().Texts(engine::LogLevel::Error), ElementsAre(testing::HasSubstr("Level")));
    EXPECT_FALSE(Analytics::_isRestart);
}

} // namespace
