/*
 * Drives the static advertisement facade from both ends: the tests ask for shows as the game does,
 * and steer a connector by hand to load, confirm, reward, fail or close them. A refused request
 * has to run its callback at once, while an accepted one holds it until the connector reports the
 * end. The facade's static flags for loaded, pacing over and showing decide between the two, and
 * the log lines and recorded requests show which way it went. Order matters: the facade needs a
 * frame before its pacing counts, and an advertisement has to be loaded before it can be shown.
 * The rewarded tests build on the same fixture and add listeners for availability and the reward
 * result.
 */
#include "engine/sdk/DemoAdConnector.h"
#include "engine/sdk/NullAdConnector.h"
#include "services/MyAdsManager.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

using namespace Brackenfold::Scripts::MyAds;
using Brackenfold::OwnedCallback;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {
// A quarter is exact in binary, so summed frames carry no rounding error and the tests can stop
// right at a limit: 60 s are 240 frames and 59.5 s are 238.
constexpr float kDt = 0.25f; // game and real seconds per frame
}

// The fixture for both kinds of advertisement; RewardedAdsTest derives from it to reuse the
// helpers.
class AdsFacadeTest : public services_test::ServicesTest {
protected:
    int calls = 0;
    // Each callback made here adds to the same count, so a test with several requests reads the
    // total of those that have run so far, not which one ran.
    OwnedCallback<> Counter() {
        return [this] { ++calls; };
    }

    // The facade, started (its pacing timer runs from the end of this call).
    MyAdsManager& StartFacade() {
        // The frame after the creation lets the component start, so tests that have to set a field
        // before that create the facade themselves.
        MyAdsManager& m = AddOn<MyAdsManager>("Ads");
        Step(1, kDt);
        return m;
    }
    void Advance(double seconds) { StepSeconds(seconds, kDt); }
    std::vector<std::string> AdLines() { return Lines("[MyAds] "); }
    std::vector<std::string> AdsEvents() { return Lines("Ads Event: "); }
    // Up to the moment an interstitial may be shown.
    void ReadyToShow() {
        // Loading and pacing are separate conditions and a show needs both. The helper counts on
        // automatic showing being off, or the end of the 60 s would use up the advertisement
        // before the test asks for it.
        connector().LoadInterstitial();
        Advance(60);
        ASSERT_TRUE(MyAdsManager::_interstitialTimerOver);
    }
};

TEST_F(AdsFacadeTest, BeforeTheFirstPacingTimeTheCallbackRunsAtOnce) {
    StartFacade();
    connector().LoadInterstitial();
    // Two frames short of the 60 s: the advertisement is loaded, but the pacing still refuses it,
    // so the game goes on and nothing reaches the connector.
    Advance(59.5);
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(connector().requests(), IsEmpty());
    EXPECT_THAT(
        AdLines(),
        ElementsAre("[MyAds] InterstitialLoaded",
                    "[MyAds] InterstitialShow isShowingAds - False interstitialTimerOver - False"));
    // The two missing frames: 59.5 + 0.5 = 60.
    Advance(0.5);
    EXPECT_TRUE(MyAdsManager::_interstitialTimerOver) << "60 s of game time after the start";
}

TEST_F(AdsFacadeTest, ShownInterstitialRunsTheCallbackOnlyWhenItCloses) {
    StartFacade();
    ReadyToShow();
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(connector().InterstitialPlacements(), std::vector<std::string>{"Next Level"});
    // The flags change with the request itself, before any answer from the connector, so a second
    // request in the same frame already finds the facade busy.
    EXPECT_TRUE(MyAdsManager::_isShowingAds);
    EXPECT_FALSE(MyAdsManager::_isInterstitialLoaded);
    EXPECT_FALSE(MyAdsManager::_interstitialTimerOver);
    EXPECT_EQ(MyAdsManager::_interstitialPlaceName, "Next Level");

    int second = 0;
    // The local may be captured by reference because a refused request runs its callback before
    // the call returns.
    MyAdsManager::InterstitialShow([&] { ++second; }, "Restart");
    EXPECT_EQ(second, 1) << "an advertisement is on screen: the second request continues at once";
    EXPECT_EQ(calls, 0);

    connector().InterstitialFeedback(true);
    EXPECT_EQ(calls, 0) << "a served advertisement is not over yet";
    connector().CloseInterstitial();
    EXPECT_EQ(calls, 1);
    connector().CloseInterstitial(); // a stray second close
    EXPECT_EQ(calls, 1) << "the callback runs exactly once";
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(MyAdsManager::_isShowingAds);
    // Only the shown advertisement leaves events; the refused Restart request adds none.
    EXPECT_THAT(AdsEvents(),
                ElementsAre("Ads Event: video_ads_available interstitial Next Level True",
                            "Ads Event: video_ads_started interstitial Next Level True",
                            "Ads Event: video_ads_watch interstitial Next Level True"));
    EXPECT_THAT(Lines("[Recorder] "),
                ElementsAre("[Recorder] InterstitialShowFeedback - isReady True"));
}

TEST_F(AdsFacadeTest, AfterACloseTheNextInterstitialWaitsTheLoopTime) {
    StartFacade();
    ReadyToShow();
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    // Closed without any feedback first: the close alone runs the callback and starts the next
    // wait.
    connector().CloseInterstitial();
    connector().LoadInterstitial();

    // Half a second short of the 40 s loop time. The second call counted below comes from this
    // refused request, the first from the close.
    Advance(39.5);
    MyAdsManager::InterstitialShow(Counter(), "Restart");
    EXPECT_EQ(connector().InterstitialPlacements().size(), 1u);
    EXPECT_EQ(calls, 2);

    // Brings the wait to 40.25 s, one frame past the loop time.
    Advance(0.75);
    MyAdsManager::InterstitialShow(Counter(), "Restart");
    EXPECT_EQ(connector().InterstitialPlacements(),
              (std::vector<std::string>{"Next Level", "Restart"}));
    // Still 2, because the callback of the advertisement now on screen waits for its close.
    EXPECT_EQ(calls, 2);
}

// Sets the flags by hand so that each row fails for one reason alone; the last one has an
// advertisement loaded and the pacing over, and is refused only because another is showing.
TEST_F(AdsFacadeTest, EachMissingConditionLetsTheGameContinueAtOnce) {
    struct Case {
        const char* what;
        bool loaded, timerOver, showing;
    } cases[] = {{"nothing loaded", false, true, false},
                 {"pacing not over", true, false, false},
                 {"already showing", true, true, true}};
    StartFacade();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        MyAdsManager::_isInterstitialLoaded = c.loaded;
        MyAdsManager::_interstitialTimerOver = c.timerOver;
        MyAdsManager::_isShowingAds = c.showing;
        MyAdsManager::InterstitialShow(Counter(), "Next Level");
        EXPECT_EQ(calls, 1);
        // The requests are not cleared between rows, so this covers the earlier rows as well.
        EXPECT_THAT(connector().requests(), IsEmpty());
        EXPECT_EQ(MyAdsManager::_isInterstitialLoaded, c.loaded)
            << "a refused show changes nothing";
        EXPECT_EQ(MyAdsManager::_interstitialTimerOver, c.timerOver);
    }
    // The last row left the advertisement loaded and the pacing over. With this flag cleared no
    // condition is missing, so the next request is accepted although it brings no callback.
    MyAdsManager::_isShowingAds = false;
    MyAdsManager::InterstitialShow(nullptr, "Restart"); // no callback: nothing to run, no crash
    EXPECT_EQ(connector().InterstitialPlacements(), std::vector<std::string>{"Restart"});
}

TEST_F(AdsFacadeTest, AutoShowUsesTheDefaultPlacementWhenThePacingEnds) {
    // Created without StartFacade because the option has to be set before the first frame.
    MyAdsManager& m = AddOn<MyAdsManager>("Ads");
    m.interstitialAutoShow = true;
    Step(1, kDt);
    connector().LoadInterstitial();
    Advance(60);
    EXPECT_EQ(connector().InterstitialPlacements(), std::vector<std::string>{"default"});
    connector().CloseInterstitial();
    EXPECT_THAT(AdLines(), testing::Contains("[MyAds] InterstitialClosed"));

    // Nothing loaded when the loop time ends: no attempt of its own until the next close...
    Advance(40);
    // Loaded only after the 40 s have run out. Loading does not trigger the automatic show, so the
    // count stays at 1 even 100 s later.
    connector().LoadInterstitial();
    Advance(100);
    EXPECT_EQ(connector().InterstitialPlacements().size(), 1u);
    // ...while the game's own requests still show one.
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    EXPECT_EQ(connector().InterstitialPlacements(),
              (std::vector<std::string>{"default", "Next Level"}));
}

// Spawns the component from JSON, so the reading of the authored fields is tested along with the
// timing.
TEST_F(AdsFacadeTest, AuthoredTimesReplaceTheDefaults) {
    headless.Spawn("AdsObject", R"({ "name": "Ads", "components": [
        { "type": "MyAdsManager", "interstitialFirstTimer": 5, "interstitialLoopTimer": 2,
          "interstitialAutoShow": true } ] })");
    Step(1, kDt);
    connector().LoadInterstitial();
    Advance(4.5);
    EXPECT_THAT(connector().requests(), IsEmpty());
    // 4.5 + 0.75 = 5.25 s, just past the authored first time of 5 s.
    Advance(0.75);
    EXPECT_EQ(connector().InterstitialPlacements().size(), 1u);
    connector().CloseInterstitial();
    connector().LoadInterstitial();
    // One frame past the authored loop time of 2 s, counted from the close.
    Advance(2.25);
    EXPECT_EQ(connector().InterstitialPlacements().size(), 2u);
}

TEST_F(AdsFacadeTest, NegativeFeedbackClosesOnTheFacadesSide) {
    StartFacade();
    ReadyToShow();
    // The last word of the event line follows this setting, not the feedback: the rewarded test
    // with negative feedback leaves the network alone and its line ends in True. Being offline
    // does not refuse the show either.
    backends().networkReachable = false;
    MyAdsManager::InterstitialShow(Counter(), "Restart");
    // Leaves only what the feedback itself writes, so the list below also fixes the order of the
    // lines.
    log().Clear();
    connector().InterstitialFeedback(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(MyAdsManager::_isShowingAds);
    std::vector<std::string> texts;
    for (const auto& l : log().lines())
        texts.push_back(l.text);
    EXPECT_THAT(texts, ElementsAre("[Recorder] InterstitialShowFeedback - isReady False",
                                   "[MyAds] InterstitialClosed",
                                   "Ads Event: video_ads_available interstitial Restart False"));

    // The close restarted the pacing with the loop time.
    connector().LoadInterstitial();
    // One frame past the 40 s loop time; the second placement shows that a negative feedback
    // starts the same wait as a close.
    Advance(40.25);
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    EXPECT_EQ(connector().InterstitialPlacements().size(), 2u);
}

TEST_F(AdsFacadeTest, FailedShowKeepsTheCallbackUntilTheConnectorReportsTheEnd) {
    StartFacade();
    ReadyToShow();
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    // A failure lifts only the showing flag. The callback stays held and the wait is not started,
    // so 100 s later the pacing is still not over.
    connector().FailToShow("ERR_NO_FILL");
    EXPECT_FALSE(MyAdsManager::_isShowingAds);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AdLines().back(), "[MyAds] ERR_NO_FILL");
    Advance(100);
    EXPECT_FALSE(MyAdsManager::_interstitialTimerOver) << "a failure does not restart the pacing";

    // The end is still handled although the showing flag is already down, and this is what
    // releases the held callback.
    connector().InterstitialFeedback(false);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsFacadeTest, ConnectorThatNeverClosesHoldsTheCallbackButBlocksNothingElse) {
    StartFacade();
    ReadyToShow();
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    connector().InterstitialFeedback(true);
    Advance(300);
    for (int i = 0; i < 3; ++i)
        MyAdsManager::InterstitialShow(Counter(), "Restart");
    // All three calls come from the refused Restart requests; the first callback is still waiting
    // for a close.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(MyAdsManager::_isShowingAds);
}

TEST_F(AdsFacadeTest, CallbackOfADestroyedOwnerIsDropped) {
    StartFacade();
    ReadyToShow();
    engine::Entity& owner = world().CreateEntity("Controller");
    // Ties the callback to an entity, so it is dropped when that entity is gone by the time the
    // advertisement ends. Without this a callback could reach into a destroyed controller.
    MyAdsManager::InterstitialShow(OwnedCallback<>(owner, [this] { ++calls; }), "Next Level");
    world().DestroyImmediate(owner);
    connector().CloseInterstitial();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(MyAdsManager::_isShowingAds) << "the close is still handled";
}

TEST_F(AdsFacadeTest, WithoutAConnectorEveryRequestContinuesAtOnce) {
    // Swapped before the facade starts, since the facade connects to whichever connector is
    // installed then.
    backends().SetAds(std::make_unique<engine::sdk::NullAdConnector>());
    StartFacade();
    // Well past the 60 s, so the pacing is not what refuses the requests: nothing was ever loaded.
    Advance(200);
    for (const char* placement : {"Next Level", "Restart", "Next Level"})
        MyAdsManager::InterstitialShow(Counter(), placement);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(MyAdsManager::_isShowingAds);
}

TEST_F(AdsFacadeTest, OnlyTheFirstFacadeRegistersAndConnects) {
    MyAdsManager& first = StartFacade();
    AddOn<MyAdsManager>("Second");
    EXPECT_EQ(MyAdsManager::Instance.Get(), &first);
    // A second facade that connected as well would bring this to 2 and have each connector event
    // handled twice.
    EXPECT_EQ(connector().connectCount(), 1);
}

// Banners need neither loading nor pacing: both requests arrive right after the start, in the
// order of the calls and with an empty placement.
TEST_F(AdsFacadeTest, BannerActionsReachTheConnector) {
    StartFacade();
    MyAdsManager::BannerShow();
    MyAdsManager::BannerHide();
    using Kind = engine::sdk::AdShowRequest::Kind;
    EXPECT_THAT(connector().requests(),
                ElementsAre(engine::sdk::AdShowRequest{Kind::BannerShow, ""},
                            engine::sdk::AdShowRequest{Kind::BannerHide, ""}));
}

class RewardedAdsTest : public AdsFacadeTest {
protected:
    // RewardedEnable and RewardedDisable are given a plain function, which cannot capture the
    // fixture, so the listener finds the running test's list through this static pointer.
    static std::vector<bool>* heard;
    static void Hear(bool available) { heard->push_back(available); }
    std::vector<bool> availability;
    std::vector<bool> rewards;
    // Hear writes through the pointer unchecked, so it may be called only between SetUp and
    // TearDown. The reset keeps the pointer from outliving the list of a finished test.
    void SetUp() override { heard = &availability; }
    void TearDown() override { heard = nullptr; }
    OwnedCallback<bool> RewardSink() {
        return [this](bool got) { rewards.push_back(got); };
    }
};
std::vector<bool>* RewardedAdsTest::heard = nullptr;

TEST_F(RewardedAdsTest, NewListenerHearsTheCurrentAvailabilityAtOnce) {
    StartFacade();
    // Registering calls the listener straight away with the present state, here false, so a button
    // can set itself without waiting for the next change.
    MyAdsManager::RewardedEnable(&Hear);
    EXPECT_THAT(availability, ElementsAre(false));
    connector().LoadRewarded(true);
    EXPECT_THAT(availability, ElementsAre(false, true));
    MyAdsManager::RewardedDisable(&Hear);
    // The facade still logs this change, but the removed listener does not hear it: two log lines,
    // and the list stays as it was.
    connector().LoadRewarded(false);
    EXPECT_THAT(availability, ElementsAre(false, true));
    EXPECT_THAT(AdLines(),
                ElementsAre("[MyAds] RewardedLoaded() - True", "[MyAds] RewardedLoaded() - False"));
}

TEST_F(RewardedAdsTest, RewardReachesTheCallbackWhenTheAdvertisementCloses) {
    StartFacade();
    MyAdsManager::RewardedShow(RewardSink(), "Double Coins");
    EXPECT_THAT(rewards, ElementsAre(false)) << "nothing loaded";

    connector().LoadRewarded(true);
    // Registered after the load, so the first value heard is true; the show that follows uses up
    // the advertisement and sends false.
    MyAdsManager::RewardedEnable(&Hear);
    MyAdsManager::RewardedShow(RewardSink(), "Double Coins");
    EXPECT_THAT(rewards, ElementsAre(false));
    EXPECT_THAT(availability, ElementsAre(true, false)) << "a show takes the loaded one";
    EXPECT_EQ(
        connector().requests().back(),
        (engine::sdk::AdShowRequest{engine::sdk::AdShowRequest::Kind::Rewarded, "Double Coins"}));
    EXPECT_TRUE(MyAdsManager::_isShowingAds);

    connector().RewardedFeedback(true);
    connector().Click();
    // The reward is only noted here and handed over at the close, which then clears it together
    // with the click.
    connector().Reward();
    EXPECT_TRUE(MyAdsManager::_rewardedClicked);
    connector().CloseRewarded(true);
    EXPECT_THAT(rewards, ElementsAre(false, true));
    EXPECT_FALSE(MyAdsManager::_gotReward);
    EXPECT_FALSE(MyAdsManager::_rewardedClicked);
    EXPECT_FALSE(MyAdsManager::_isShowingAds);
    // The first request, refused because nothing was loaded, leaves no events.
    EXPECT_THAT(AdsEvents(),
                ElementsAre("Ads Event: video_ads_available rewarded Double Coins True",
                            "Ads Event: video_ads_started rewarded Double Coins True",
                            "Ads Event: video_ads_watch rewarded Double Coins True"));
    EXPECT_THAT(AdLines(),
                testing::Contains("[MyAds] RewardedShowAction(placeName = Double Coins)"));
    EXPECT_THAT(
        AdLines(),
        testing::Contains("[MyAds] RewardedShow isShowingAds = False _isRewardedLoaded = True"));

    // The next rewarded advertisement starts without the old reward.
    connector().LoadRewarded(true);
    MyAdsManager::RewardedShow(RewardSink(), "Double Coins");
    // No Reward came during this showing, so the callback gets false; a reward kept from the round
    // before would make it true.
    connector().CloseRewarded(false);
    EXPECT_THAT(rewards, ElementsAre(false, true, false));
}

TEST_F(RewardedAdsTest, NegativeFeedbackClosesWithoutReward) {
    StartFacade();
    connector().LoadRewarded(true);
    MyAdsManager::RewardedShow(RewardSink(), "default");
    // Ends the showing like a close: the callback runs at once with false and no separate close is
    // needed.
    connector().RewardedFeedback(false);
    EXPECT_THAT(rewards, ElementsAre(false));
    EXPECT_FALSE(MyAdsManager::_isShowingAds);
    EXPECT_EQ(AdsEvents().back(), "Ads Event: video_ads_available rewarded default True");
}

TEST_F(RewardedAdsTest, RewardedAdvertisementDelaysTheNextInterstitialByTheLoopTime) {
    StartFacade();
    ReadyToShow();
    connector().LoadRewarded(true);
    MyAdsManager::RewardedShow(RewardSink(), "default");
    // A rewarded show takes away the pacing that was already over, but leaves the loaded
    // interstitial alone, so the requests below need no new load.
    EXPECT_FALSE(MyAdsManager::_interstitialTimerOver);
    connector().CloseRewarded(true);
    Advance(39.5);
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    EXPECT_TRUE(connector().InterstitialPlacements().empty());
    // 39.5 + 0.75 = 40.25 s after the rewarded close, just past the loop time.
    Advance(0.75);
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    EXPECT_EQ(connector().InterstitialPlacements(), std::vector<std::string>{"Next Level"});
}

TEST_F(RewardedAdsTest, CallbackThatAsksForTheNextAdvertisementKeepsIt) {
    StartFacade();
    connector().LoadRewarded(true);
    // The callback asks for the next show while the facade is still handling the close. If the
    // facade forgot its stored callback only after running it, the inner one would be lost and
    // rewards would stay at one entry.
    MyAdsManager::RewardedShow(
        [this](bool got) {
            rewards.push_back(got);
            connector().LoadRewarded(true);
            MyAdsManager::RewardedShow(RewardSink(), "again");
        },
        "first");
    connector().CloseRewarded(true);
    // No Reward was sent, so the result is false: the true passed to CloseRewarded does not count
    // as a reward.
    ASSERT_THAT(rewards, ElementsAre(false));
    EXPECT_TRUE(MyAdsManager::_isShowingAds);
    connector().Reward();
    connector().CloseRewarded(true);
    EXPECT_THAT(rewards, ElementsAre(false, true)) << "the second callback was kept, not forgotten";
}

#if HEROGATE_HAS_DEMO_ADS // the demo connector is compiled in
TEST_F(AdsFacadeTest, DemoConnectorPlaysTheWholeRoundTrip) {
    // The backends own the connector; the reference is kept to reach the demo's own card and close
    // request. It is installed before the facade starts so that the facade connects to it.
    auto& demo = static_cast<engine::sdk::DemoAdConnector&>(backends().SetAds(
        std::make_unique<engine::sdk::DemoAdConnector>(engine::sdk::DemoAdSettings{3, 5})));
    StartFacade();
    Advance(60);
    EXPECT_TRUE(MyAdsManager::_isInterstitialLoaded);
    MyAdsManager::InterstitialShow(Counter(), "Next Level");
    ASSERT_TRUE(demo.card().showing);
    // The demo sends its feedback when a frame is stepped, not from within the request.
    Step(1, kDt);
    EXPECT_THAT(Lines("[DemoAds] "),
                ElementsAre("[DemoAds] InterstitialShowFeedback - isReady True"));
    // Only asks for the close, which is carried out in the next frame; until then the callback is
    // still held.
    demo.RequestClose();
    EXPECT_EQ(calls, 0);
    Step(1, kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(MyAdsManager::_isShowingAds);
    Advance(3.25);
    EXPECT_TRUE(MyAdsManager::_isInterstitialLoaded) << "the demo loads the next one";
}
#endif
