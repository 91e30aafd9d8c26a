// The demo connector that stands in for an ad network (compiled in with the CMake switch
// HEROGATE_ADS_DEMO; these tests are left out without it).
#include "engine/sdk/DemoAdConnector.h"
#include "tests/engine/sdk/AdReportLog.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::sdk;
using sdk_test::ReportLog;
using testing::ElementsAre;
using testing::IsEmpty;

class DemoAdConnectorTest : public testing::Test {
protected:
    // A load takes 3 seconds and a card lasts 5. The running times in the tests are worked out
    // from these two values.
    DemoAdConnector demo{DemoAdSettings{3.0f, 5.0f}};
    ReportLog sink;
    AdShowActions actions;
    // Connecting starts the load delay, so each test body begins at second zero of the first load.
    void SetUp() override { actions = demo.Connect(sink); }
    void Run(float seconds, float dt = 0.5f) {
        // The small margin absorbs rounding in the summed float. Run(3) makes six ticks of 0.5; a
        // sum that ended just under the target would otherwise add one tick too many.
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
    // Far longer than the load delay, so a connector that kept loading while an ad was waiting
    // would report again.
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

    // Two ticks of 0.5 bring the feedback and also count down the card, from 5 to 4 seconds.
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

    // The shown ad is used up, so a second load has to run; one full delay after the close is
    // enough for it to finish.
    Run(3);
    EXPECT_EQ(sink.reports.back(), "loaded");
}

TEST_F(DemoAdConnectorTest, CardClosesByItselfWhenItsTimeRunsOut) {
    Run(3);
    actions.interstitialShow("Restart");
    // Clearing after the show call loses nothing, because its feedback is only delivered by a
    // later tick.
    sink.reports.clear();
    // Nine ticks leave 5 - 4.5 = 0.5 seconds, so the card is still up; the tenth tick below ends
    // it.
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
    // One short tick is enough to deliver the answers to a refused show, the failure text first
    // and the false feedback second.
    demo.Tick(0.1f);
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_THAT(sink.reports[0], testing::StartsWith("failed "));
    EXPECT_EQ(sink.reports[1], "feedback false DemoAds");
    EXPECT_FALSE(demo.card().showing);

    Run(3);
    actions.interstitialShow("a");
    // The feedback for "a" is still waiting at this point, so it is the first of the three reports
    // below.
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
    // The action was copied out at Connect and can still be called after Disconnect; it must then
    // neither report nor open a card.
    actions.interstitialShow("x");
    Run(10);
    EXPECT_THAT(sink.reports, IsEmpty());
    EXPECT_FALSE(demo.card().showing);
}
