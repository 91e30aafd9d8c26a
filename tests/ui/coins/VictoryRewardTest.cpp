// The reward of a won level as the victory window hands it out: once per showing of the window,
// through the dial's stop or the continue button, never while the window is hidden.
#include "tests/flow/GameFixture.h"

#include "framework/MoneyHandler.h"
#include "ui/buttons/MyButton.h"
#include "ui/coins/MultiplierBonusPanel.h"
#include "ui/coins/VictoryReward.h"
#include "ui/windows/VictoryWindow.h"

#include <gmock/gmock.h>

namespace {

constexpr float kDt = 1.0f / 64;

class VictoryRewardTest : public flow_test::GameTest {
protected:
    // Builds window, dial and reward as one tree, with the reward bound to the other two by id. It
    // leaves the window hidden after one frame, so each test decides when a showing begins.
    void SetUp() override {
        root = headless.Spawn("Victory", R"({ "name": "Victory",
            "components": [ { "type": "CanvasGroup", "id": "group" },
              { "type": "VictoryWindow", "id": "window", "canvasGroup": "#group",
                "continueButton": "#continue", "completedLevelNumberText": "#text" } ],
            "children": [
              { "name": "Text", "components": [ { "type": "Text", "id": "text" } ] },
              { "name": "Continue", "components": [ { "type": "MyButton", "id": "continue" } ] },
              { "name": "Dial", "components": [
                { "type": "MultiplierBonusPanel", "id": "dial", "moveType": "LocalMove",
                  "moveRangePointer": [0, 100], "pointer": "#needle",
                  "_multiplierBonusDatas": [
                    { "multiplyScoreValue": 2, "minMaxOffset": [0, 50] },
                    { "multiplyScoreValue": 3, "minMaxOffset": [50, 100] } ] },
                { "type": "VictoryReward", "victoryWindow": "#window",
                  "multiplierBonusPanel": "#dial" } ],
                "children": [ { "name": "Needle", "id": "needle" } ] } ] })");
        window = root->GetComponent<UI::VictoryWindow>();
        dial = root->FindChild("Dial")->GetComponent<UI::MultiplierBonusPanel>();
        reward = root->FindChild("Dial")->GetComponent<UI::VictoryReward>();
        // Records each amount added, so a second grant shows up as an extra entry even where the
        // total alone would be harder to read.
        MoneyHandler::OnValueAdded.Add([this](int v) { added.push_back(v); });
        window->Enable(false, 0, 0);
        Step();
    }
    void Show() {
        window->Enable(true, 0, 0);
        Step();
    }
    // Raises the button's click event directly, which also works while the window is hidden; the
    // tests need that to prove a hidden window grants nothing.
    void Continue() { window->ContinueButton().OnClick.Invoke(); }

    engine::Ref<engine::Entity> root;
    UI::VictoryWindow* window = nullptr;
    UI::MultiplierBonusPanel* dial = nullptr;
    UI::VictoryReward* reward = nullptr;
    std::vector<int> added;
};

TEST_F(VictoryRewardTest, TheDialsStopGrantsOnceAndContinueAddsNothingMore) {
    Show();
    EXPECT_TRUE(reward->awaitingReward());
    ASSERT_TRUE(dial->sweeping());
    StepSeconds(0.75, kDt); // the needle is in the second range
    dial->StopMovePointer();
    // The second range multiplies by 3, and 150 / 3 gives a base reward of 50. A stop in the first
    // range therefore pays 2 * 50 = 100.
    EXPECT_THAT(added, testing::ElementsAre(150));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 150);
    // Stored and flushed at once: quitting or a crash before continue keeps the coins.
    EXPECT_EQ(prefs().GetInt("DataValue MoneyDataKey"), 150);
    EXPECT_EQ(prefs().pendingCount(), 0u);
    // The showing's reward is already spent, so neither a second stop nor the continue button may
    // add an entry.
    dial->StopMovePointer();
    Continue();
    EXPECT_THAT(added, testing::ElementsAre(150));
}

TEST_F(VictoryRewardTest, ContinueStopsTheNeedleWhereItStandsAndGrantsThat) {
    Show();
    StepSeconds(0.25, kDt);
    // Here no one stopped the dial first, so the button has to do it; a quarter of the way along,
    // the needle is in the range that multiplies by 2.
    Continue();
    EXPECT_FALSE(dial->sweeping());
    EXPECT_THAT(added, testing::ElementsAre(100));
    Continue();
    EXPECT_THAT(added, testing::ElementsAre(100));
}

TEST_F(VictoryRewardTest, NothingIsGrantedWhileHiddenAndEachShowingGrantsAgain) {
    ASSERT_TRUE(dial->sweeping()) << "the dial sweeps from its first frame";
    StepSeconds(0.25, kDt);
    // The dial still stops and reports its value while hidden, but no showing is awaiting a
    // reward.
    dial->StopMovePointer();
    Continue();
    EXPECT_THAT(added, testing::IsEmpty());

    Show();
    Continue();
    window->Enable(false, 0, 0);
    Step();
    EXPECT_FALSE(reward->awaitingReward());
    // The window is hidden again, so this click must leave no third entry in the list checked
    // below.
    Continue();
    Show(); // the next win
    StepSeconds(0.75, kDt);
    Continue();
    // The second amount differs from the first, so the needle must have swept on after the new
    // showing instead of staying where the earlier click stopped it.
    EXPECT_THAT(added, testing::ElementsAre(100, 150));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 250);
}

} // namespace
