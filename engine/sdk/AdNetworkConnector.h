// The ad network connector seam. The game's advertisement facade hands the connector its
// report side (AdReportSink) and takes back the show operations it puts into its own show
// actions. The connector then reports loads, show feedback, failures and closes:
//   - InterstitialLoaded() whenever an interstitial becomes ready;
//   - after each show request InterstitialShowFeedback(result, name());
//   - InterstitialClosed() (or RewardedClosed) for every advertisement it showed;
//   - a failed show as FailedToShow(code) followed by a feedback of false.
// Reports are made on the game thread, never from inside a show call: a connector that learns
// something during a show keeps it for its next Tick.
// Backends: RecordingAdConnector (tests drive every report), DemoAdConnector (a stand-in ad
// card), NullAdConnector (no advertisements at all).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::sdk {

// What the connector reports back; implemented by the game's advertisement facade.
class AdReportSink {
public:
    virtual ~AdReportSink() = default;
    virtual void InterstitialLoaded() = 0;
    virtual void InterstitialShowFeedback(bool result, const std::string& mediatorName) = 0;
    virtual void InterstitialClosed() = 0;
    virtual void FailedToShow(const std::string& errorCode) = 0;
    virtual void RewardedLoaded(bool loaded) = 0;
    virtual void RewardedShowFeedback(bool available, const std::string& mediatorName) = 0;
    virtual void RewardedReward() = 0;
    virtual void RewardedClicked() = 0;
    virtual void RewardedClosed(bool available) = 0;
};

// The connector's show operations. An empty one is not offered: the facade keeps its own
// do-nothing default for it.
struct AdShowActions {
    std::function<void(const std::string& placement)> interstitialShow;
    std::function<void(const std::string& placement)> rewardedShow;
    std::function<void()> bannerShow;
    std::function<void()> bannerHide;
};

class AdNetworkConnector {
public:
    AdNetworkConnector();
    virtual ~AdNetworkConnector();
    AdNetworkConnector(const AdNetworkConnector&) = delete;
    AdNetworkConnector& operator=(const AdNetworkConnector&) = delete;

    // The name the connector signs its feedback with.
    virtual std::string_view name() const = 0;

    // Starts reporting to `reports` (replacing an earlier sink) and returns the show
    // operations. They do nothing once this connector is disconnected or destroyed, so a
    // facade that outlives it never calls into freed memory.
    AdShowActions Connect(AdReportSink& reports);
    void Disconnect();
    bool connected() const { return reports_ != nullptr; }

    // Called once per frame with the real seconds since the last one.
    virtual void Tick(float realSeconds) { (void)realSeconds; }

protected:
    virtual AdShowActions OnConnect() = 0;
    virtual void OnDisconnect() {}
    AdReportSink* reports() const { return reports_; }

private:
    AdReportSink* reports_ = nullptr;
    // Reset on disconnect and destruction; the actions handed out hold a weak handle to it.
    std::shared_ptr<char> token_;
};

} // namespace engine::sdk
