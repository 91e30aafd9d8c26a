/*
 * Stands in for an ad network under test control. The show actions handed out on connecting only
 * append to requests_; nothing is reported back until the test calls one of the report methods,
 * and those go through Sink(), which needs a connected connector.
 */
#include "engine/sdk/RecordingAdConnector.h"

#include "engine/core/Errors.h"

namespace engine::sdk {

AdShowActions RecordingAdConnector::OnConnect() {
    ++connectCount_;
    using Kind = AdShowRequest::Kind;
    AdShowActions a;
    // The actions capture this and write to requests_, so none of them may run after the connector
    // is destroyed.
    a.interstitialShow = [this](const std::string& p) {
        requests_.push_back({Kind::Interstitial, p});
    };
    a.rewardedShow = [this](const std::string& p) { requests_.push_back({Kind::Rewarded, p}); };
    a.bannerShow = [this] { requests_.push_back({Kind::BannerShow, {}}); };
    a.bannerHide = [this] { requests_.push_back({Kind::BannerHide, {}}); };
    return a;
}

// Keeps request order and duplicates: interstitial "A", a banner show, then interstitial "A" again
// gives "A", "A".
std::vector<std::string> RecordingAdConnector::InterstitialPlacements() const {
    std::vector<std::string> out;
    for (const auto& r : requests_)
        if (r.kind == AdShowRequest::Kind::Interstitial) out.push_back(r.placement);
    return out;
}

AdReportSink& RecordingAdConnector::Sink() const {
    // reports() is null while nothing is connected; throwing here names the missing step instead
    // of dereferencing null.
    if (!reports())
        throw InvalidOperationError("The recording ad connector is not connected: create the "
                                    "advertisement facade before reporting");
    return *reports();
}

void RecordingAdConnector::LoadInterstitial() {
    Sink().InterstitialLoaded();
}
void RecordingAdConnector::InterstitialFeedback(bool result) {
    // Feedback carries kName, the same text name() returns, as the network that answered.
    Sink().InterstitialShowFeedback(result, kName);
}
void RecordingAdConnector::CloseInterstitial() {
    Sink().InterstitialClosed();
}
void RecordingAdConnector::FailToShow(const std::string& errorCode) {
    Sink().FailedToShow(errorCode);
}
void RecordingAdConnector::LoadRewarded(bool loaded) {
    Sink().RewardedLoaded(loaded);
}
void RecordingAdConnector::RewardedFeedback(bool available) {
    Sink().RewardedShowFeedback(available, kName);
}
void RecordingAdConnector::Reward() {
    Sink().RewardedReward();
}
void RecordingAdConnector::Click() {
    Sink().RewardedClicked();
}
void RecordingAdConnector::CloseRewarded(bool available) {
    Sink().RewardedClosed(available);
}

} // namespace engine::sdk
