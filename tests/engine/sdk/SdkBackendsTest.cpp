/*
 * Checks how a world's set of platform services is filled and swapped. A headless world starts
 * with recorders; InstallStandard puts in the backends for a normal run, depending on build
 * switches and the chosen ad connector, and SetAds replaces the connector alone. Accessors such as
 * AdsAs both fetch a backend and check its class, so several tests use them simply to see that
 * nothing is thrown.
 */
#include "engine/sdk/SdkBackends.h"
#include "engine/core/Errors.h"
#include "engine/sdk/AnalyticsKitSetting.h"
#include "engine/sdk/DemoAdConnector.h"
#include "engine/sdk/FileAnalyticsKit.h"
#include "engine/sdk/LogHaptics.h"
#include "engine/sdk/NullAdConnector.h"
#include "engine/sdk/NullAnalyticsKit.h"
#include "engine/sdk/RecordingAdConnector.h"
#include "engine/sdk/RecordingAnalyticsKit.h"
#include "engine/sdk/RecordingHaptics.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::sdk;
using testing_support::HeadlessTest;

namespace {
// Counts loads and closes, the two reports these tests look at, and drops the others.
class CountingSink : public AdReportSink {
public:
    int loads = 0, closes = 0;
    void InterstitialLoaded() override { ++loads; }
    void InterstitialShowFeedback(bool, const std::string&) override {}
    void InterstitialClosed() override { ++closes; }
    void FailedToShow(const std::string&) override {}
    void RewardedLoaded(bool) override {}
    void RewardedShowFeedback(bool, const std::string&) override {}
    void RewardedReward() override {}
    void RewardedClicked() override {}
    void RewardedClosed(bool) override {}
};
} // namespace

class SdkBackendsTest : public HeadlessTest {
protected:
    SdkBackends& backends() { return SdkBackends::Of(world()); }
};

TEST_F(SdkBackendsTest, HeadlessWorldGetsTheRecordersAndOneRegistry) {
    EXPECT_NO_THROW(backends().HapticsAs<RecordingHaptics>());
    EXPECT_NO_THROW(backends().AnalyticsAs<RecordingAnalyticsKit>());
    EXPECT_NO_THROW(backends().AdsAs<RecordingAdConnector>());
    // The global lookup and the lookup by world must lead to the same object, or a backend swapped
    // through one would be missed through the other.
    EXPECT_EQ(&SdkBackends::Current(), &backends());
    EXPECT_EQ(backends().platform, TargetPlatform::Desktop);
    EXPECT_TRUE(backends().networkReachable);
    // Asking for a class other than the installed one throws instead of returning a wrongly cast
    // reference.
    EXPECT_THROW(backends().AdsAs<NullAdConnector>(), InvalidOperationError);
}

TEST_F(SdkBackendsTest, StandardInstallPicksTheRunBackends) {
    const std::string folder = testing::TempDir() + "hg-sdk-standard";
    // Goes through the connectors compiled into this build. Each pass installs into the same
    // world, so it also shows that a new install replaces the previous one.
    for (AdConnectorKind kind : BuiltAdConnectors()) {
        SdkBackends::InstallStandard(world(), {folder, kind, {}});
        EXPECT_NO_THROW(backends().HapticsAs<LogHaptics>());
#if HEROGATE_HAS_FILE_ANALYTICS
        EXPECT_EQ(BuiltAnalyticsKit(), "file");
        EXPECT_EQ(backends().AnalyticsAs<FileAnalyticsKit>().path(), folder + "/analytics.jsonl");
#else
        EXPECT_EQ(BuiltAnalyticsKit(), "none");
        EXPECT_NO_THROW(backends().AnalyticsAs<NullAnalyticsKit>());
#endif
        EXPECT_EQ(backends().ads().name(), kind == AdConnectorKind::Demo ? "DemoAds" : "None");
    }
    // Null is refused, which lets ads() return a reference without a check by its callers.
    EXPECT_THROW(backends().SetAds(nullptr), ArgumentOutOfRangeError);
}

TEST_F(SdkBackendsTest, ReplacingTheConnectorSilencesTheOldActions) {
    CountingSink sink;
    // This reference dangles once SetAds replaces the connector; only the actions copied from it
    // may be used after that.
    auto& old = backends().AdsAs<RecordingAdConnector>();
    AdShowActions actions = old.Connect(sink);
    backends().SetAds(std::make_unique<NullAdConnector>());
    actions.interstitialShow("Next Level"); // the old connector is gone: no crash, no effect
    EXPECT_FALSE(backends().ads().connected());
}

#if HEROGATE_HAS_DEMO_ADS // the demo connector is compiled in
TEST_F(SdkBackendsTest, ConnectorTicksOnRealTimeEvenWhenTheGameIsPaused) {
    // The registry owns the connector and SetAds returns a reference to it, cast back here to
    // reach the demo class. It loads in 1 second and shows a card for 2.
    auto& demo = static_cast<DemoAdConnector&>(
        backends().SetAds(std::make_unique<DemoAdConnector>(DemoAdSettings{1.0f, 2.0f})));
    CountingSink sink;
    AdShowActions actions = demo.Connect(sink);
    // Stops game time, so the load and the card can only advance if the connector is ticked with
    // unscaled time.
    world().time().timeScale = 0;
    StepSeconds(0.9);
    EXPECT_EQ(sink.loads, 0);
    // Brings the total to 1.1 seconds, just past the load delay; at 0.9 nothing had been loaded.
    StepSeconds(0.2);
    EXPECT_EQ(sink.loads, 1);
    actions.interstitialShow("Restart");
    // Nobody asks for the card to close, so the close counted below comes from its 2 seconds
    // running out.
    StepSeconds(2.1);
    EXPECT_EQ(sink.closes, 1);
}
#endif
