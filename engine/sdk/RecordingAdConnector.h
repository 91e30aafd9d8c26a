// Ad connector for tests: offers all four show operations and records each request; the test
// makes every report by hand (loads, feedback, failures, rewards, closes).
#pragma once

#include "engine/sdk/AdNetworkConnector.h"

#include <string>
#include <vector>

namespace engine::sdk {

struct AdShowRequest {
    enum class Kind { Interstitial, Rewarded, BannerShow, BannerHide };
    Kind kind = Kind::Interstitial;
    std::string placement; // empty for banners
    bool operator==(const AdShowRequest&) const = default;
};

class RecordingAdConnector final : public AdNetworkConnector {
public:
    static constexpr const char* kName = "Recorder";
    std::string_view name() const override { return kName; }

    const std::vector<AdShowRequest>& requests() const { return requests_; }
    // Placements of the interstitial show requests, in order.
    std::vector<std::string> InterstitialPlacements() const;
    int connectCount() const { return connectCount_; }
    void Clear() { requests_.clear(); }

    // Scripted reports; each throws InvalidOperationError while nothing is connected.
    void LoadInterstitial();
    void InterstitialFeedback(bool result);
    void CloseInterstitial();
    void FailToShow(const std::string& errorCode);
    void LoadRewarded(bool loaded);
    void RewardedFeedback(bool available);
    void Reward();
    void Click();
    void CloseRewarded(bool available);

protected:
    AdShowActions OnConnect() override;

private:
    AdReportSink& Sink() const;
    std::vector<AdShowRequest> requests_;
    int connectCount_ = 0;
};

} // namespace engine::sdk
