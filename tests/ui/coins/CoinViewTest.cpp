/*
 * Checks how an added amount of money is split over flying coins and how the two counters show it.
 * The Plan() cases are plain arithmetic. The fixture's tests store a balance, spawn a counter from
 * scene text, change the balance through MoneyHandler and step the clock while coins fly, are
 * counted in and return to the pool. The last test covers the rounding and the limits of the
 * victory reward.
 */
#include "tests/flow/GameFixture.h"

#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "framework/MoneyHandler.h"
#include "ui/coins/FlyMoneyView.h"
#include "ui/coins/MoneyView.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

using Plan = UI::FlyMoneyView::FlightPlan;
constexpr float kDt = 1.0f / 64;

// The plan's braces hold the number of coins, then what each coin but the last adds, then what the
// last one adds.
struct PlanCase {
    int value;
    Plan plan;
};

class FlightPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FlightPlanTest, SplitsTheAmountOverTheCoinsExactly) {
    const PlanCase& c = GetParam();
    // At most 15 coins, at 10 per coin. 95 takes 10 coins: 95 / 10 rounds down to 9 each, and the
    // last brings the rest, 95 - 9 * 9 = 14. 1000 hits the limit of 15: 14 coins of 66 make 924,
    // which leaves 76.
    const Plan plan = UI::FlyMoneyView::Plan(c.value, 15, 10);
    EXPECT_EQ(plan, c.plan);
    if (plan.coinCount > 0) {
        EXPECT_EQ(plan.defaultIncreaseValue * (plan.coinCount - 1) + plan.lastIncreaseValue,
                  c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Defaults, FlightPlanTest,
                         ::testing::Values(PlanCase{0, {0, 0, 0}}, PlanCase{5, {1, 5, 5}},
                                           PlanCase{10, {1, 10, 10}}, PlanCase{11, {2, 5, 6}},
                                           PlanCase{95, {10, 9, 14}}, PlanCase{150, {15, 10, 10}},
                                           PlanCase{151, {15, 10, 11}},
                                           PlanCase{1000, {15, 66, 76}}));

TEST(FlightPlan, DegenerateAuthoredCountsFlyNoCoinsOrTheMost) {
    EXPECT_EQ(UI::FlyMoneyView::Plan(40, 0, 10).coinCount, 0) << "no coins allowed: no flight";
    // A per-coin amount of 0 cannot be divided by, so the limit alone sets the count. By the rule
    // of the cases above, that is 14 coins of 2 and a last one of 12.
    const Plan plan = UI::FlyMoneyView::Plan(40, 15, 0);
    EXPECT_EQ(plan.coinCount, 15) << "no per-coin amount: as many coins as allowed";
    EXPECT_EQ(plan.defaultIncreaseValue * 14 + plan.lastIncreaseValue, 40);
}

class CoinViewTest : public flow_test::GameTest {
protected:
    void SetUp() override {
        LoadGameAssets({"ui"});
        // Stored before a view is spawned, so the views start from 100 and the totals in the tests
        // build on it.
        prefs().SetInt("DataValue MoneyDataKey", 100);
    }

    UI::MoneyView& Counter() {
        auto root = headless.Spawn("Counter", R"({ "name": "Counter",
            "components": [ { "type": "Text", "id": "text" },
                            { "type": "MoneyView", "viewMoneyText": "#text", "coinIcon": "#icon" } ],
            "children": [ { "name": "Icon", "id": "icon" } ] })");
        return *root->GetComponent<UI::MoneyView>();
    }

    // `extra` is spliced in after the component's last field, so it has to begin with a comma. It
    // is also part of the spawn name, which gives a different text a different name. The doubled
    // braces are fmt's escape for single ones.
    UI::FlyMoneyView& Fly(const std::string& extra = "") {
        auto root = headless.Spawn("Fly" + extra, fmt::format(R"({{ "name": "Fly",
            "components": [ {{ "type": "Text", "id": "text" }},
                {{ "type": "FlyMoneyView", "viewMoneyText": "#text", "coinEndFlyPoint": "#end",
                   "coinTemplate": "$Coin", "spawnCoinParent": "#start" {} }} ],
            "children": [ {{ "name": "Start", "id": "start", "position": [0, 0, 0] }},
                          {{ "name": "End", "id": "end", "position": [300, 800, 0] }} ] }})",
                                                              extra));
        return *root->GetComponent<UI::FlyMoneyView>();
    }

    // Reads the text on screen, apart from the number in shownMoney(), so a test can catch the two
    // disagreeing.
    static std::string Shown(const engine::Component& view) {
        return view.entity().GetComponent<engine::Text>()->text;
    }
    static engine::Entity& Child(const engine::Component& view, const char* name) {
        return *view.entity().FindChild(name);
    }
    // Coins are children of the start point, and pooled ones stay there inactive, so counting all
    // children would count idle coins too.
    static int ActiveCoins(const UI::FlyMoneyView& view) {
        int n = 0;
        for (engine::Entity* c : Child(view, "Start").children())
            if (c->activeSelf()) ++n;
        return n;
    }
};

TEST_F(CoinViewTest, CounterShowsTheStoredBalanceAndFollowsChanges) {
    UI::MoneyView& view = Counter();
    Step();
    EXPECT_EQ(Shown(view), "100");
    MoneyHandler::AddMoney(25);
    EXPECT_EQ(view.shownMoney(), 125);
    EXPECT_EQ(Shown(view), "125");

    view.entity().SetActive(false);
    MoneyHandler::AddMoney(5);
    EXPECT_EQ(Shown(view), "125") << "a disabled counter does not listen";
}

TEST_F(CoinViewTest, EachChangePunchesTheIconAndANewPunchStartsOverFromOne) {
    UI::MoneyView& view = Counter();
    engine::Transform& icon = Child(view, "Icon").transform();
    Step();
    MoneyHandler::AddMoney(1);
    // Half of the 0.1 s rise, so the scale has to lie strictly between 1 and the peak of 1.15.
    StepSeconds(0.05, kDt);
    const float midRise = icon.localScale().x;
    EXPECT_GT(midRise, 1.0f);
    EXPECT_LT(midRise, 1.15f);

    MoneyHandler::AddMoney(1); // within 0.1 s: the first punch is cut off
    // Checked before any step: starting the new punch resets the scale by itself, so quick changes
    // cannot stack up beyond the peak.
    EXPECT_FLOAT_EQ(icon.localScale().x, 1.0f);
    Step(6, kDt); // 0.094 s: near the top of the rise
    EXPECT_NEAR(icon.localScale().x, 1.15f, 1e-3f) << "the new punch peaks a full 0.1 s later";
    StepSeconds(0.35, kDt);
    EXPECT_FLOAT_EQ(icon.localScale().x, 1.0f);
}

TEST_F(CoinViewTest, FlyingCoinsCountTheAddedAmountInToTheExactTotal) {
    for (int added : {5, 95, 150, 1000}) {
        SCOPED_TRACE(added);
        UI::FlyMoneyView& view = Fly();
        Step();
        // The balance carries over from pass to pass (100, 105, 200, 350), so the checks compare
        // with the value at the start of each pass.
        const int before = view.shownMoney();
        MoneyHandler::AddMoney(added);
        EXPECT_EQ(view.shownMoney(), before) << "nothing counted before a coin arrives";
        const int coins = UI::FlyMoneyView::Plan(added, 15, 10).coinCount;
        EXPECT_EQ(ActiveCoins(view), coins);

        // The last coin leaves after at most 0.4 s and flies 0.6 s; the shrink takes 0.2 s.
        int lastShown = before;
        // Those times add up to 1.2 s, and 1.3 s leaves some room. Going frame by frame catches an
        // amount that drops for a single frame.
        for (double t = 0; t < 1.3; t += kDt) {
            Step(1, kDt);
            EXPECT_GE(view.shownMoney(), lastShown) << "the amount only rises";
            lastShown = view.shownMoney();
        }
        EXPECT_EQ(view.shownMoney(), before + added);
        EXPECT_EQ(Shown(view), std::to_string(before + added));
        EXPECT_EQ(ActiveCoins(view), 0);
        EXPECT_EQ(view.idleCoinCount(), 15u) << "every coin is back in the pool";
        // Stops this view from listening, so the next pass's money starts no flight here.
        view.entity().SetActive(false);
    }
}

TEST_F(CoinViewTest, CoinsStartAroundTheParentAndEndAtTheEndPoint) {
    UI::FlyMoneyView& view =
        Fly(R"(, "randomSpawnXOffset": [-10, 10], "randomSpawnYOffset": [20, 30])");
    Step();
    MoneyHandler::AddMoney(150);
    // No step has run since the money was added, so the coins still sit where they were placed.
    // The start point is at (0, 0), which makes the offsets equal to positions.
    for (engine::Entity* c : Child(view, "Start").children()) {
        if (!c->activeSelf()) continue;
        const engine::Vec3 p = c->transform().position();
        EXPECT_GE(p.x, -10);
        EXPECT_LE(p.x, 10);
        EXPECT_GE(p.y, 20);
        EXPECT_LE(p.y, 30);
        EXPECT_FLOAT_EQ(c->transform().localScale().x, 0) << "coins pop up from nothing";
    }
    // A coin is counted in when it has reached the end point.
    const int before = view.shownMoney();
    while (view.shownMoney() == before) {
        Step(1, kDt);
        // Fails the test if no coin ever arrives, where the loop would otherwise run for ever.
        ASSERT_LT(headless.now(), 5.0);
    }
    int atEnd = 0;
    for (engine::Entity* c : Child(view, "Start").children()) {
        const engine::Vec3 p = c->transform().position();
        // A landed coin stays active while it shrinks, so it can still be found at (300, 800) in
        // the frame that counted it.
        if (c->activeSelf() && std::abs(p.x - 300) < 1e-3f && std::abs(p.y - 800) < 1e-3f) ++atEnd;
    }
    EXPECT_GE(atEnd, 1);
}

TEST_F(CoinViewTest, OverlappingFlightsDrawExtraCoinsAndBothCountIn) {
    UI::FlyMoneyView& view = Fly();
    Step();
    const int before = view.shownMoney();
    MoneyHandler::AddMoney(150);
    MoneyHandler::AddMoney(40);
    // 150 takes all 15 pooled coins, and 40 needs 4 more while those are still out.
    EXPECT_EQ(ActiveCoins(view), 19) << "the pool grows past its first 15 coins";
    StepSeconds(1.5, kDt);
    EXPECT_EQ(view.shownMoney(), before + 190);
    EXPECT_EQ(view.idleCoinCount(), 19u);
}

TEST_F(CoinViewTest, AFlightGoesOnWhileTheViewIsHiddenAndAReEnabledViewRereadsTheBalance) {
    UI::FlyMoneyView& view = Fly();
    Step();
    MoneyHandler::AddMoney(95);
    view.entity().SetActive(false);
    MoneyHandler::AddMoney(7); // not listened to: no second flight
    StepSeconds(1.5, kDt);
    // 100 + 95: the 7 added while the view was hidden is missing until it is enabled again.
    EXPECT_EQ(view.shownMoney(), 195) << "the running flight still counted its coins in";
    view.entity().SetActive(true);
    // Read without a step: enabling the view is enough to take over the stored balance of 100 + 95
    // + 7.
    EXPECT_EQ(view.shownMoney(), 202);
}

TEST_F(CoinViewTest, AViewThatFollowsAWindowIsShownOnlyWithIt) {
    auto root = headless.Spawn("Window", R"({ "name": "Window", "id": "w",
        "components": [ { "type": "CanvasGroup" },
            { "type": "VictoryWindow", "canvasGroup": "#w", "continueButton": "#b",
              "completedLevelNumberText": "#t" } ],
        "children": [
            { "name": "Text", "components": [ { "type": "Text", "id": "t" } ] },
            { "name": "Button", "components": [ { "type": "Button" }, { "type": "MyButton", "id": "b" } ] },
            { "name": "Fly", "components": [ { "type": "Text", "id": "text" },
                { "type": "FlyMoneyView", "viewMoneyText": "#text", "coinEndFlyPoint": "#end",
                  "coinTemplate": "$Coin", "spawnCoinParent": "#start", "activateWithWindow": true,
                  "canvasGroupBased": "#w" } ],
              "children": [ { "name": "Start", "id": "start" }, { "name": "End", "id": "end" } ] } ] })");
    Step();
    engine::Entity& fly = *root->FindChild("Fly");
    // The window has not been shown yet, so the view has switched its own entity off although the
    // scene text leaves it active.
    EXPECT_FALSE(fly.activeSelf());
    auto& window = *root->GetComponent<UI::CanvasGroupBased>();
    // No step follows, so the view has to react within the call to Enable().
    window.Enable(true, 0, 0);
    EXPECT_TRUE(fly.activeSelf());
    window.Enable(false, 0, 0);
    EXPECT_FALSE(fly.activeSelf());
}

} // namespace

#include "ui/coins/VictoryReward.h"

namespace {

// 50 x 1.25 is 62.5 and gives 62; a negative product gives 0. 2000000000 x 5 is far above the
// largest int and has to stop at 2147483647, because C++ leaves the conversion of a floating-point
// value that does not fit an int undefined.
TEST(VictoryRewardAmount, IsTheBaseTimesTheMultiplierRoundedDownAndNeverNegative) {
    const struct {
        int base;
        float multiplier;
        int reward;
    } cases[] = {{50, 2.0f, 100},
                 {50, 1.5f, 75},
                 {50, 1.25f, 62},
                 {50, 0.0f, 0},
                 {50, -1.0f, 0},
                 {7, 0.5f, 3},
                 {2000000000, 5.0f, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(UI::VictoryReward::Reward(c.base, c.multiplier), c.reward)
            << c.base << " x " << c.multiplier;
}

} // namespace
