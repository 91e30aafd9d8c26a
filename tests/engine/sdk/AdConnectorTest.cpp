/*
 * Exercises the contract between an ad connector and its user: Connect takes a sink for reports
 * and hands back a set of show actions. Requests travel through those actions into the connector,
 * and reports travel back into a ReportLog, which keeps them as strings in order of arrival. The
 * remaining tests cover how a connector is chosen by name and which ones the build contains.
 */
#include "engine/core/Errors.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/NullAdConnector.h"
#include "engine/sdk/RecordingAdConnector.h"
#include "tests/engine/sdk/AdReportLog.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::sdk;
using sdk_test::ReportLog;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(AdNetworkConnector, ActionsHandedOutGoQuietOnceTheConnectorIsGone) {
    ReportLog sink;
    // Declared outside the block so that it outlives the connector, whose destruction the last
    // calls depend on.
    AdShowActions actions;
    {
        RecordingAdConnector c;
        actions = c.Connect(sink);
        actions.interstitialShow("Next Level");
        EXPECT_EQ(c.InterstitialPlacements(), std::vector<std::string>{"Next Level"});
        c.Disconnect();
        EXPECT_FALSE(c.connected());
        actions.interstitialShow("Restart"); // disconnected: not recorded
        // Still only the first request: an action held from before Disconnect returns quietly and
        // leaves no record.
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
    // Needs a sink to report to, so asking for a load before Connect is refused with an exception.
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
    // ElementsAre fixes order and number, so an extra or repeated report fails as well. "Recorder"
    // is the mediator name the connector passes along with its feedback.
    EXPECT_THAT(sink.reports,
                ElementsAre("loaded", "feedback true Recorder", "failed E42", "closed",
                            "rewarded loaded", "rewarded feedback false Recorder", "reward",
                            "click", "rewarded closed true"));
}

TEST(AdNetworkConnector, NullConnectorOffersNothingAndNeverReports) {
    NullAdConnector c;
    ReportLog sink;
    AdShowActions a = c.Connect(sink);
    // An action that is not offered tests as false, which lets the caller tell that a connector
    // cannot show that kind of ad.
    EXPECT_FALSE(a.interstitialShow);
    EXPECT_FALSE(a.rewardedShow);
    EXPECT_FALSE(a.bannerShow);
    EXPECT_FALSE(a.bannerHide);
    for (int i = 0; i < 100; ++i)
        c.Tick(1.0f);
    EXPECT_THAT(sink.reports, IsEmpty());
}

TEST(AdConnectorSetting, ParsesTheTwoChoicesOnly) {
    // Upper and lower case are treated alike, but the rest must match exactly: the trailing space
    // in "demo " is not trimmed. Unknown or empty text gives nullopt, not a default kind.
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

    // Names and parser have to stay in step: each kind's name must parse back to that kind.
    for (auto kind : {AdConnectorKind::None, AdConnectorKind::Demo})
        EXPECT_EQ(ParseAdConnectorKind(AdConnectorKindName(kind)), kind);
}

// The CMake switch HEROGATE_ADS_DEMO decides whether the demo connector is in; "none" always is.
TEST(AdConnectorSetting, OffersWhatTheBuildHasAndRefusesTheRest) {
    // begin and end come from two separate calls, so BuiltAdConnectors must refer to the same
    // storage each time.
    std::vector<AdConnectorKind> built(BuiltAdConnectors().begin(), BuiltAdConnectors().end());
    EXPECT_EQ(MakeAdConnector(AdConnectorKind::None)->name(), "None");
    EXPECT_TRUE(IsBuilt(AdConnectorKind::None));
#if HEROGATE_HAS_DEMO_ADS
    EXPECT_THAT(built, ElementsAre(AdConnectorKind::None, AdConnectorKind::Demo));
    EXPECT_TRUE(IsBuilt(AdConnectorKind::Demo));
    EXPECT_EQ(MakeAdConnector(AdConnectorKind::Demo, {1, 2})->name(), "DemoAds");
#else
    EXPECT_THAT(built, ElementsAre(AdConnectorKind::None));
    EXPECT_FALSE(IsBuilt(AdConnectorKind::Demo));
    try {
        // Asking for a kind that is not built throws; it neither returns null nor falls back to
        // None.
        MakeAdConnector(AdConnectorKind::Demo);
        ADD_FAILURE() << "a connector the build leaves out was made";
    } catch (const InvalidOperationError& e) {
        // The message must name the build switch, so whoever meets the error knows which setting
        // to change.
        EXPECT_THAT(e.what(), testing::HasSubstr("HEROGATE_ADS_DEMO"));
    }
#endif
}
