#include "engine/core/Errors.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/DemoAdConnector.h"
#include "engine/sdk/NullAdConnector.h"
#include "engine/sdk/RecordingAdConnector.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::sdk;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The facade's side, reduced to a list of what arrived.
class ReportLog : public AdReportSink {
public:
    std::vector<std::string> reports;
    void InterstitialLoaded() override { reports.push_back("loaded"); }
    void InterstitialShowFeedback(bool result, const std::string& mediator) override {
        reports.push_back("feedback " + std::string(result ? "true " : "false ") + mediator);
    }
    void InterstitialClosed() override { reports.push_back("closed"); }
    void FailedToShow(const std::string& code) override { reports.push_back("failed " + code); }
    void RewardedLoaded(bool loaded) override {
        reports.push_back(loaded ? "rewarded loaded" : "rewarded gone");
    }
    void RewardedShowFeedback(bool available, const std::string& mediator) override {
        reports.push_back("rewarded feedback " + std::string(available ? "true " : "false ") +
                          mediator);
    }
    void RewardedReward() override { reports.push_back("reward"); }
    void RewardedClicked() override { reports.push_back("click"); }
    void RewardedClosed(bool available) override {
        reports.push_back(available ? "rewarded closed true" : "rewarded closed false");
    }
};

} // namespace

TEST(AdNetworkConnector, ActionsHandedOutGoQuietOnceTheConnectorIsGone) {
    ReportLog sink;
    AdShowActions actions;
    {
        RecordingAdConnector c;
        actions = c.Connect(sink);
        actions.interstitialShow("Next Level");
        EXPECT_EQ(c.InterstitialPlacements(), std::vector<std::string>{"Next Level"});
        c.Disconnect();
        EXPECT_FALSE(c.connected());
        actions.interstitialShow("Restart"); // disconnected: not recorded
        EXPECT_EQ(c.requests().size(), 1u);

        actions = c.Connect(sink); // a reconnect hands out fresh ones
        EXPECT_EQ(c.connectCount(), 2);
        actions.bannerShow();
        EXPECT_EQ(c.requests().back().kind, AdShowRequest::Kind::BannerShow);
    }
    // Destroyed: calling what it handed out must be harmless.
    actions.interstitialShow("default");
    actions.rewardedShow("default");
    actions.bannerHide();
}

TEST(AdNetworkConnector, RecorderForwardsScriptedReportsAndRefusesWhenUnconnected) {
    RecordingAdConnector c;
    EXPECT_THROW(c.LoadInterstitial(), InvalidOperationError);

    ReportLog sink;
    c.Connect(sink);
    c.LoadInterstitial();
    c.InterstitialFeedback(true);
    c.FailToShow("E42");
    c.CloseInterstitial();
    c.LoadRewarded(true);
    c.RewardedFeedback(false);
    c.Reward();
    c.Click();
    c.CloseRewarded(true);
    EXPECT_THAT(sink.reports,
                ElementsAre("loaded", "feedback true Recorder", "failed E42", "closed",
                            "rewarded loaded", "rewarded feedback false Recorder", "reward",
                            "click", "rewarded closed true"));
}

TEST(AdNetworkConnector, NullConnectorOffersNothingAndNeverReports) {
    NullAdConnector c;
    ReportLog sink;
    AdShowActions a = c.Connect(sink);
    EXPECT_FALSE(a.interstitialShow);
    EXPECT_FALSE(a.rewardedShow);
    EXPECT_FALSE(a.bannerShow);
    EXPECT_FALSE(a.bannerHide);
    for (int i = 0; i < 100; ++i)
        c.Tick(1.0f);
    EXPECT_THAT(sink.reports, IsEmpty());
}

TEST(AdConnectorSetting, ParsesTheTwoChoicesOnly) {
    struct Case {
        const char* text;
        std::optional<AdConnectorKind> kind;
    } cases[] = {{"none", AdConnectorKind::None},
                 {"demo", AdConnectorKind::Demo},
                 {"Demo", AdConnectorKind::Demo},
                 {"NONE", AdConnectorKind::None},
                 {"", std::nullopt},
                 {"demo ", std::nullopt},
                 {"admob", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseAdConnectorKind(c.text), c.kind) << '"' << c.text << '"';

    EXPECT_EQ(MakeAdConnector(AdConnectorKind::Demo, {1, 2})->name(), DemoAdConnector::kName);
    EXPECT_EQ(MakeAdConnector(AdConnectorKind::None)->name(), "None");
    for (auto kind : {AdConnectorKind::None, AdConnectorKind::Demo})
        EXPECT_EQ(ParseAdConnectorKind(AdConnectorKindName(kind)), kind);
}

class DemoAdConnectorTest : public testing::Test {
protected:
    DemoAdConnector demo{DemoAdSettings{3.0f, 5.0f}};
    ReportLog sink;
    AdShowActions actions;
    void SetUp() override { actions = demo.Connect(sink); }
    void Run(float seconds, float dt = 0.5f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            demo.Tick(dt);
    }
};

TEST_F(DemoAdConnectorTest, LoadsAfterTheDelayAndOnlyOfferTheInterstitial) {
    EXPECT_FALSE(actions.rewardedShow);
    EXPECT_FALSE(actions.bannerShow);
    Run(2.5f);
    EXPECT_THAT(sink.reports, IsEmpty());
    Run(0.5f);
    EXPECT_THAT(sink.reports, ElementsAre("loaded"));
    EXPECT_TRUE(demo.interstitialLoaded());
    Run(10);
    EXPECT_THAT(sink.reports, ElementsAre("loaded")) << "one load until it is shown";
}

TEST_F(DemoAdConnectorTest, CardShowsUntilTheCloseControlThenReportsAndReloads) {
    Run(3);
    sink.reports.clear();
    actions.interstitialShow("Next Level");
    EXPECT_THAT(sink.reports, IsEmpty()) << "nothing is reported inside the show call";
    EXPECT_TRUE(demo.card().showing);
    EXPECT_EQ(demo.card().placement, "Next Level");
    EXPECT_FLOAT_EQ(demo.card().secondsLeft, 5.0f);

    Run(1);
    EXPECT_THAT(sink.reports, ElementsAre("feedback true DemoAds"));
    EXPECT_FLOAT_EQ(demo.card().secondsLeft, 4.0f);
    EXPECT_FALSE(demo.card().closeRequested);

    demo.RequestClose();
    EXPECT_TRUE(demo.card().closeRequested);
    EXPECT_TRUE(demo.card().showing) << "the close is reported on the next tick";
    demo.Tick(0.5f);
    EXPECT_THAT(sink.reports, ElementsAre("feedback true DemoAds", "closed"));
    EXPECT_FALSE(demo.card().showing);
    EXPECT_FALSE(demo.interstitialLoaded());

    Run(3);
    EXPECT_EQ(sink.reports.back(), "loaded");
}

TEST_F(DemoAdConnectorTest, CardClosesByItselfWhenItsTimeRunsOut) {
    Run(3);
    actions.interstitialShow("Restart");
    sink.reports.clear();
    Run(4.5f);
    EXPECT_TRUE(demo.card().showing);
    EXPECT_FLOAT_EQ(demo.card().secondsLeft, 0.5f);
    Run(0.5f);
    EXPECT_FALSE(demo.card().showing);
    EXPECT_THAT(sink.reports, ElementsAre("feedback true DemoAds", "closed"));
    demo.RequestClose(); // no card: ignored
    EXPECT_FALSE(demo.card().closeRequested);
}

TEST_F(DemoAdConnectorTest, ShowWithNothingReadyReportsAFailureThenAFalseFeedback) {
    actions.interstitialShow("Next Level"); // before the first load
    demo.Tick(0.1f);
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_THAT(sink.reports[0], testing::StartsWith("failed "));
    EXPECT_EQ(sink.reports[1], "feedback false DemoAds");
    EXPECT_FALSE(demo.card().showing);

    Run(3);
    actions.interstitialShow("a");
    sink.reports.clear();
    actions.interstitialShow("b"); // a card is up already
    demo.Tick(0.1f);
    EXPECT_EQ(demo.card().placement, "a");
    ASSERT_EQ(sink.reports.size(), 3u) << "both requests are answered, in order";
    EXPECT_EQ(sink.reports[0], "feedback true DemoAds");
    EXPECT_THAT(sink.reports[1], testing::StartsWith("failed "));
    EXPECT_EQ(sink.reports[2], "feedback false DemoAds");
}

TEST_F(DemoAdConnectorTest, DisconnectedConnectorStaysSilent) {
    demo.Disconnect();
    Run(10);
    actions.interstitialShow("x");
    Run(10);
    EXPECT_THAT(sink.reports, IsEmpty());
    EXPECT_FALSE(demo.card().showing);
}
