/*
 * Starts and closes advertisements for the game, using static flags shared by all callers and one
 * Instance whose routine does the pacing. A show call checks the flags, keeps the caller's
 * callback, marks an advertisement as showing and calls the action the connector supplied. The
 * connector answers through g_reports; a close report frees the flag, runs the kept callback and
 * restarts the timer. OnCreate has to run before any close report, because those go through
 * Instance.
 */
#include "services/MyAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "engine/sdk/SdkBackends.h"
#include "services/MyAnalyticsManager.h"

#include <utility>

namespace Brackenfold::Scripts::MyAds {

using Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager;

namespace {

void Nothing() {}
void NothingBool(bool) {}
void NothingPlacement(const std::string&) {}

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// With no current world this answers false, so an event can be logged outside a running world.
bool Connection() {
    auto* world = engine::World::TryCurrent();
    return world && engine::sdk::SdkBackends::Of(*world).networkReachable;
}

// The result is passed on as empty text, and the connection state is read at the moment of
// logging.
void AdLog(const char* name, const char* adType, const std::string& placement) {
    MyAnalyticsManager::AdsEvent(name, adType, placement, "", Connection());
}

// The connector's reports, handed to the facade's operations.
class FacadeReports final : public engine::sdk::AdReportSink {
public:
    void InterstitialLoaded() override { MyAdsManager::InterstitialLoaded(); }
    void InterstitialShowFeedback(bool result, const std::string& mediatorName) override {
        MyAdsManager::InterstitialShowFeedback(result, mediatorName);
    }
    // Closing restarts a routine, which belongs to a component, so this report goes through
    // Instance instead of a static function.
    void InterstitialClosed() override { MyAdsManager::Instance->InterstitialClosed(); }
    void FailedToShow(const std::string& errorCode) override {
        MyAdsManager::Instance->FailedToShow(errorCode);
    }
    void RewardedLoaded(bool loaded) override { MyAdsManager::RewardedLoaded(loaded); }
    void RewardedShowFeedback(bool available, const std::string& mediatorName) override {
        MyAdsManager::RewardedShowFeedback(available, mediatorName);
    }
    void RewardedReward() override { MyAdsManager::RewardedReward(); }
    void RewardedClicked() override { MyAdsManager::RewardedClicked(); }
    void RewardedClosed(bool available) override {
        MyAdsManager::Instance->RewardedClosed(available);
    }
};

// Has static storage, so it stays alive for reports that arrive long after Connect has returned.
FacadeReports g_reports;

// Rewarded availability starts with one do-nothing listener.
void AddNothing(engine::Event<bool>& event) {
    event.AddStatic(&NothingBool);
}

} // namespace

engine::Static<engine::Ref<MyAdsManager>> MyAdsManager::Instance;
engine::Static<bool> MyAdsManager::_isInterstitialLoaded{false};
engine::Static<bool> MyAdsManager::_isRewardedLoaded{false};
// Calling an empty std::function throws, so the show and hide actions start as functions that do
// nothing and can be called before a connector supplies real ones.
engine::Static<std::function<void()>> MyAdsManager::BannerShowAction{&Nothing};
engine::Static<std::function<void()>> MyAdsManager::BannerHideAction{&Nothing};
engine::Static<std::function<void(const std::string&)>> MyAdsManager::InterstitialShowAction{
    &NothingPlacement};
engine::Static<OwnedCallback<>> MyAdsManager::_interstitialClosed;
engine::Static<engine::Event<bool>> MyAdsManager::OnRewardedLoaded{&AddNothing};
engine::Static<std::function<void(const std::string&)>> MyAdsManager::RewardedShowAction{
    &NothingPlacement};
engine::Static<OwnedCallback<bool>> MyAdsManager::_rewardedClosed;
engine::Static<bool> MyAdsManager::_isShowingAds{false};
engine::Static<bool> MyAdsManager::_interstitialTimerOver{false};
engine::Static<bool> MyAdsManager::_gotReward{false};
engine::Static<bool> MyAdsManager::_rewardedClicked{false};
engine::Static<std::string> MyAdsManager::_rewardedPlaceName;
engine::Static<std::string> MyAdsManager::_interstitialPlaceName;

// ---- lifecycle ------------------------------------------------------------------------------

void MyAdsManager::OnCreate() {
    // The first facade stays in charge: a later one leaves here, so it neither replaces Instance
    // nor connects a second time.
    if (Instance) return;
    Instance = this;
    // The connector fills the show actions it offers; the others keep their do-nothing default.
    engine::sdk::AdShowActions offered =
        engine::sdk::SdkBackends::Of(world()).ads().Connect(g_reports);
    if (offered.interstitialShow) InterstitialShowAction = std::move(offered.interstitialShow);
    if (offered.rewardedShow) RewardedShowAction = std::move(offered.rewardedShow);
    if (offered.bannerShow) BannerShowAction = std::move(offered.bannerShow);
    if (offered.bannerHide) BannerHideAction = std::move(offered.bannerHide);
}

void MyAdsManager::OnBeforeFirstFrame() {
    RestartTimer(interstitialFirstTimer);
}

void MyAdsManager::RestartTimer(float delay) {
    // The old wait is stopped first; if it kept running, it could end the new pacing time too
    // early.
    StopAllRoutines();
    StartRoutine(InterstitialTimer(delay));
}

engine::Routine MyAdsManager::InterstitialTimer(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Stays true until a show or a close clears it. If nothing is loaded when the time is up, the
    // first request after loading passes without another wait.
    _interstitialTimerOver = true;
    if (interstitialAutoShow) InterstitialShow(nullptr, "default");
}

// ---- interstitial ---------------------------------------------------------------------------

void MyAdsManager::InterstitialShow(OwnedCallback<> interstitialClosed,
                                    const std::string& placeName) {
    engine::Log::Info(std::string("[MyAds] InterstitialShow isShowingAds - ") +
                      Bool(_isShowingAds) + " interstitialTimerOver - " +
                      Bool(_interstitialTimerOver));
    // A refused request calls back at once and changes no flag, so the game can go on and the
    // loaded advertisement and elapsed pacing time are kept for the next request.
    if (_isShowingAds || !_isInterstitialLoaded || !_interstitialTimerOver) {
        interstitialClosed();
        return;
    }
    if (interstitialClosed) _interstitialClosed = std::move(interstitialClosed);
    // The flags change before the action runs. Should the connector report a failed show during
    // that call, InterstitialClosed clears _isShowingAds; setting it afterwards would block all
    // later shows.
    _isShowingAds = true;
    _isInterstitialLoaded = false;
    _interstitialTimerOver = false;
    InterstitialShowAction(placeName);
    MyAnalyticsManager::InterstitialShow(placeName);
    _interstitialPlaceName = placeName;
}

void MyAdsManager::InterstitialLoaded() {
    engine::Log::Info("[MyAds] InterstitialLoaded");
    _isInterstitialLoaded = true;
}

void MyAdsManager::InterstitialShowFeedback(bool result, const std::string& mediatorName) {
    engine::Log::Info("[" + mediatorName + "] InterstitialShowFeedback - isReady " + Bool(result));
    if (result) {
        AdLog("video_ads_available", "interstitial", _interstitialPlaceName);
        AdLog("video_ads_started", "interstitial", _interstitialPlaceName);
        AdLog("video_ads_watch", "interstitial", _interstitialPlaceName);
    } else {
        // A show that did not happen is closed here, which frees the showing flag and runs the
        // game's callback.
        Instance->InterstitialClosed();
        AdLog("video_ads_available", "interstitial", _interstitialPlaceName);
    }
}

void MyAdsManager::InterstitialClosed() {
    engine::Log::Info("[MyAds] InterstitialClosed");
    MyAnalyticsManager::InterstitialClosed(_interstitialPlaceName);
    _isShowingAds = false;
    // With this flag down, an interstitial requested by the callback is refused, while a rewarded
    // one can pass because it ignores pacing.
    _interstitialTimerOver = false;
    // Taken out before it runs: the callback may well ask for the next advertisement.
    OwnedCallback<> pending = std::exchange(_interstitialClosed.get(), nullptr);
    pending();
    // Started after the callback, so the gap, 40 seconds by default, is measured from the close
    // and not from the show.
    RestartTimer(interstitialLoopTimer);
}

void MyAdsManager::FailedToShow(const std::string& errorCode) {
    _isShowingAds = false;
    engine::Log::Info("[MyAds] " + errorCode);
}

// ---- rewarded -------------------------------------------------------------------------------

void MyAdsManager::RewardedLoaded(bool loaded) {
    engine::Log::Info(std::string("[MyAds] RewardedLoaded() - ") + Bool(loaded));
    // Stored before the event, so a listener that reads the flag sees the same value as its
    // argument.
    _isRewardedLoaded = loaded;
    OnRewardedLoaded.Invoke(loaded);
}

void MyAdsManager::RewardedEnable(void (*rewardedAvailable)(bool)) {
    OnRewardedLoaded.AddStatic(rewardedAvailable);
    // Tells the new listener the present state at once. The whole event is raised, so listeners
    // added earlier are called again too.
    OnRewardedLoaded.Invoke(_isRewardedLoaded);
}

void MyAdsManager::RewardedDisable(void (*rewardedAvailable)(bool)) {
    OnRewardedLoaded.RemoveStatic(rewardedAvailable);
}

void MyAdsManager::RewardedShow(OwnedCallback<bool> rewardedClosed, const std::string& placeName) {
    engine::Log::Info(std::string("[MyAds] RewardedShow isShowingAds = ") + Bool(_isShowingAds) +
                      " _isRewardedLoaded = " + Bool(_isRewardedLoaded));
    // Pacing does not hold back rewarded advertisements. A refusal answers false, just as a close
    // without a reward does.
    if (_isShowingAds || !_isRewardedLoaded) {
        rewardedClosed(false);
        return;
    }
    _rewardedClosed = std::move(rewardedClosed);
    engine::Log::Info("[MyAds] RewardedShowAction(placeName = " + placeName + ")");
    _isShowingAds = true;
    _interstitialTimerOver = false;
    // Goes through the report function instead of only clearing the flag, so listeners learn at
    // once that the loaded advertisement is used up.
    RewardedLoaded(false);
    // Set before the action runs, because the feedback logs read it and may be written during that
    // call.
    _rewardedPlaceName = placeName;
    RewardedShowAction(placeName);
}

void MyAdsManager::RewardedShowFeedback(bool available, const std::string& mediatorName) {
    engine::Log::Info("[" + mediatorName + "] RewardedShowFeedback - isReady " + Bool(available));
    if (available) {
        AdLog("video_ads_available", "rewarded", _rewardedPlaceName);
        AdLog("video_ads_started", "rewarded", _rewardedPlaceName);
    } else {
        // Passing false leaves out the watch log, while the callback, the flags and the timer are
        // handled as in a normal close.
        Instance->RewardedClosed(false);
        AdLog("video_ads_available", "rewarded", _rewardedPlaceName);
    }
}

void MyAdsManager::RewardedReward() {
    // Only remembered here. RewardedClosed hands it to the game, so the reward report has to
    // arrive before the close report to count.
    _gotReward = true;
}

void MyAdsManager::RewardedClicked() {
    _rewardedClicked = true;
}

void MyAdsManager::RewardedClosed(bool available) {
    engine::Log::Info("[MyAds] RewardedClosed");
    if (available) AdLog("video_ads_watch", "rewarded", _rewardedPlaceName);
    _isShowingAds = false;
    _interstitialTimerOver = false;
    OwnedCallback<bool> pending = std::exchange(_rewardedClosed.get(), nullptr);
    pending(_gotReward);
    // Cleared once the callback has received it, so the next advertisement does not start with an
    // earlier reward.
    _gotReward = false;
    _rewardedClicked = false;
    RestartTimer(interstitialLoopTimer);
}

// ---- banner ---------------------------------------------------------------------------------

void MyAdsManager::BannerShow() {
    // Banners neither check nor change the showing flag and the pacing timer.
    BannerShowAction();
    MyAnalyticsManager::BannerShow();
}

void MyAdsManager::BannerHide() {
    BannerHideAction();
    MyAnalyticsManager::BannerClosed();
}

} // namespace Brackenfold::Scripts::MyAds

using Brackenfold::Scripts::MyAds::MyAdsManager;
HG_COMPONENT(MyAdsManager) {
    // By default 60 seconds pass before the first interstitial is allowed, and 40 after an
    // interstitial or rewarded advertisement closes.
    t.Field("interstitialFirstTimer", &MyAdsManager::interstitialFirstTimer);
    t.Field("interstitialLoopTimer", &MyAdsManager::interstitialLoopTimer);
    t.Field("interstitialAutoShow", &MyAdsManager::interstitialAutoShow);
}
