// Whole levels played the way a player does: taps on the real buttons of the game scene, routed
// by the UI, with the outside kits' recorders listing every call that reached them.
#include "tests/flow/GameSceneFixture.h"

#include "framework/Statistics.h"
#include "services/Vibrations.h"

#include <gmock/gmock.h>

using namespace flow_test;
using engine::sdk::AdShowRequest;
using engine::sdk::AnalyticsEvent;
using engine::sdk::HapticCall;
using engine::sdk::HapticType;
using engine::sdk::ProgressionStatus;
using testing::ElementsAre;

namespace {

constexpr auto kDirect = My::Scriptables::Container::Vibrations::kOptions;

TEST_F(GameSceneTest, WinContinueThenLoseGiveUpAndRestart) {
    Boot();
    connector().LoadInterstitial();
    StepSeconds(61); // play long enough for the advertisement pacing to run out

    // The wave manager reports the last wave beaten.
    Front().Win();
    StepSeconds(kVictoryReady);
    ASSERT_TRUE(ui().VictoryWindow().canvasGroupRef().interactable);
    Tap(Button("Continue Button"));
    EXPECT_THAT(connector().InterstitialPlacements(), ElementsAre("Next Level"));
    EXPECT_EQ(CurrentLevelName(), "Level 1") << "the advertisement is on screen";
    connector().InterstitialFeedback(true);
    StepSeconds(3);
    connector().CloseInterstitial();
    Step();
    EXPECT_EQ(CurrentLevelName(), "Level 2");
    EXPECT_TRUE(ui().GameWindow().IsShown());
    EXPECT_FALSE(ui().VictoryWindow().IsShown());
    EXPECT_EQ(ui().GameWindow().currentLevelTextRef().text, "LEVEL 2");

    // The gate falls: second chance; the player gives up, then restarts.
    StepSeconds(5);
    GateFalls();
    StepSeconds(kLosingReady);
    Tap(Button("Give Up Button"));
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    StepSeconds(1.0);
    EXPECT_TRUE(ui().LosingWindow().IsShown());
    StepSeconds(kLosingReady);
    engine::Ref<engine::Entity> lost(levels().CurrentLevel()->entity());
    Tap(Button("Losing Restart Button"));
    EXPECT_FALSE(lost) << "no advertisement so soon after the last one: reloaded at once";
    EXPECT_EQ(CurrentLevelName(), "Level 2");
    StepSeconds(0.5);
    EXPECT_TRUE(ui().GameWindow().IsShown());
    EXPECT_FALSE(ui().LosingWindow().canvasGroupRef().blocksRaycasts);

    EXPECT_THAT(kit().events(),
                ElementsAre(AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 1"),
                            AnalyticsEvent::Progression(ProgressionStatus::Complete, "Level1", 0),
                            AnalyticsEvent::Design("Levels:Duration:1", 61),
                            AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 2"),
                            AnalyticsEvent::Progression(ProgressionStatus::Fail, "Level2", 0),
                            AnalyticsEvent::Design("Levels:Duration:2", 6),
                            AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 2")));
    // Between the win and the loss the coins of the win's reward land, each with a light buzz.
    const std::vector<HapticCall>& calls = haptics().calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front(), HapticCall::Vibration(30));
    for (size_t i = 1; i + 2 < calls.size(); ++i)
        EXPECT_EQ(calls[i], HapticCall::Haptic(HapticType::LightImpact, kDirect)) << i;
    EXPECT_THAT(std::vector<HapticCall>(calls.end() - 2, calls.end()),
                ElementsAre(HapticCall::Haptic(HapticType::Failure, kDirect),
                            HapticCall::Haptic(HapticType::LightImpact, kDirect)));
    EXPECT_THAT(connector().requests(),
                ElementsAre(AdShowRequest{AdShowRequest::Kind::Interstitial, "Next Level"}));
    EXPECT_THAT(Lines("Analytics - LevelFailed"), ElementsAre(testing::EndsWith("Result: lose")));
    EXPECT_EQ(Lines("[MyAds] InterstitialShow").size(), 2u);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 1);
}

// Taps that the UI takes do not reach the game; a hidden window takes none.
TEST_F(GameSceneTest, HiddenWindowsTakeNoTaps) {
    Boot();
    StepSeconds(0.5);
    Tap(Button("Continue Button")); // the victory window is hidden
    Tap(Button("Give Up Button"));  // so is the losing window
    EXPECT_EQ(CurrentLevelName(), "Level 1");
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_TRUE(connector().requests().empty());
    EXPECT_EQ(Lines("[MyAds] InterstitialShow").size(), 0u);
}

TEST_F(GameSceneTest, GettingHelpThroughTheButtonPlaysOnWithASoftRestart) {
    Boot();
    GateFalls();
    StepSeconds(kLosingReady);
    engine::Ref<engine::Entity> level(levels().CurrentLevel()->entity());
    Tap(Button("Get Help Button"));
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    EXPECT_THAT(Lines("Restart"), ElementsAre("Restart"));
    StepSeconds(1.5);
    EXPECT_TRUE(level) << "the level plays on";
    EXPECT_TRUE(ui().GameWindow().IsShown());
    EXPECT_FALSE(ui().LosingWindow().IsShown());
    EXPECT_THAT(haptics().calls(),
                ElementsAre(HapticCall::Haptic(HapticType::LightImpact, kDirect)));
}

} // namespace
