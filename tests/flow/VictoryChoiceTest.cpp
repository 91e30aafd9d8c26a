// The victory window as a player uses it: claiming the heroes or going on without them, each
// followed by the next level; the reward line and the stop control; and a second tap on a window
// that has begun to hide, or a tap under an advertisement, loading nothing more.
#include "tests/flow/GameSceneFixture.h"

#include "engine/ui/Text.h"
#include "framework/MoneyHandler.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroPooling_SO.h"

#include <algorithm>

#include <gmock/gmock.h>

using namespace flow_test;
using engine::sdk::AnalyticsEvent;
using engine::sdk::ProgressionStatus;

namespace {

class VictoryChoice : public GameSceneTest {
protected:
    void WinAndWaitForTheWindow() {
        Front().Win();
        StepSeconds(kVictoryReady);
        ASSERT_TRUE(ui().VictoryWindow().IsShown());
    }
    int Starts() {
        int n = 0;
        for (const auto& e : ProgressionEvents())
            n += e.status == ProgressionStatus::Start;
        return n;
    }
    My::Scriptables::Pooling::SuperHeroPooling_SO& Pool(const char* name) {
        return world().assets().Get<My::Scriptables::Pooling::SuperHeroPooling_SO>(name);
    }
    std::string RewardLine() {
        return FindEntity("Reward Line")->GetComponent<engine::Text>()->text;
    }
};

struct Choice {
    const char* button;
    bool claims; // stores the live heroes, or nothing at all
};

class VictoryChoices : public VictoryChoice, public testing::WithParamInterface<Choice> {};

TEST_P(VictoryChoices, StoreTheClaimThenGoOnToTheNextLevel) {
    Boot(true);
    // The first level's gun loads its hero: a live hero to claim.
    StepSeconds(4);
    WinAndWaitForTheWindow();
    auto& live =
        world().assets().Get<My::Scriptables::Container::ActiveHerosContainer_SO>("ActiveHeroes");
    int rookies = 0;
    for (const auto& h : live.activeHeroes)
        rookies += h && h->heroPooling().Get() == &Pool("RookieHeroes");
    ASSERT_GE(rookies, 1);
    kit().Clear();
    Tap(Button(GetParam().button));
    EXPECT_EQ(CurrentLevelName(), "Level 2");
    EXPECT_EQ(Pool("RookieHeroes").ClaimedCount(), GetParam().claims ? rookies : 0);
    EXPECT_EQ(Starts(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, VictoryChoices,
                         testing::Values(Choice{"Claim Button", true},
                                         Choice{"No Thanks Button", false}),
                         [](const testing::TestParamInfo<Choice>& info) {
                             std::string n = info.param.button;
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

TEST_F(VictoryChoice, TheRewardLineShowsBaseTimesMultiplierAndTheStopControlLeavesOnceUsed) {
    Boot();
    WinAndWaitForTheWindow();
    engine::Entity* stop = FindEntity("Bonus Stop Button");
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->activeInHierarchy());
    EXPECT_THAT(RewardLine(), testing::StartsWith("50 × "));
    Tap(Button("Bonus Stop Button"));
    EXPECT_FALSE(stop->activeInHierarchy());
    const int coins = MoneyHandler::MoneyData().Value();
    EXPECT_GT(coins, 50);
    // "50 × m = result", the result being what was granted.
    EXPECT_THAT(RewardLine(), testing::MatchesRegex("50 × [0-9.]+ = [0-9]+"));
    EXPECT_THAT(RewardLine(), testing::EndsWith("= " + std::to_string(coins)));

    // The next win brings the control back.
    Tap(Button("No Thanks Button"));
    Step(2);
    WinAndWaitForTheWindow();
    EXPECT_TRUE(stop->activeInHierarchy());
}

TEST_F(VictoryChoice, ASecondTapWhileTheWindowHidesLoadsNothingMore) {
    Boot();
    WinAndWaitForTheWindow();
    kit().Clear();
    // Both taps land on the same spot: the first loads the next level and starts the fade.
    const engine::Vec2 at = CentreOf(Button("No Thanks Button"));
    Tap(at);
    StepSeconds(0.1);
    ASSERT_FALSE(ui().VictoryWindow().IsShown());
    Tap(at);
    StepSeconds(1);
    EXPECT_EQ(CurrentLevelName(), "Level 2");
    EXPECT_EQ(Starts(), 1);
}

TEST_F(VictoryChoice, TapsUnderAnAdvertisementDoNothing) {
    Boot();
    connector().LoadInterstitial();
    StepSeconds(61); // the facade's first pacing period
    WinAndWaitForTheWindow();
    kit().Clear();
    const engine::Vec2 at = CentreOf(Button("No Thanks Button"));
    Tap(at);
    EXPECT_THAT(connector().InterstitialPlacements(), testing::ElementsAre("Next Level"));
    Tap(at); // the player taps again while the advertisement is up
    Tap(at);
    connector().CloseInterstitial();
    StepSeconds(1);
    EXPECT_EQ(CurrentLevelName(), "Level 2");
    EXPECT_EQ(Starts(), 1);
    EXPECT_THAT(connector().InterstitialPlacements(), testing::ElementsAre("Next Level"));
}

} // namespace
