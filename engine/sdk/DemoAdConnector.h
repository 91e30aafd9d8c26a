// A stand-in ad network for desktop runs: an interstitial "loads" a few seconds after the
// facade connects (and again after each close); showing it puts up an advertisement card that
// a renderer draws from card(). The card stays for a few seconds or until its close control
// is used (RequestClose), then the connector reports the close. Show feedback is reported on
// the next tick, as a real network answers later, never inside the show call. Real time.
#pragma once

#include "engine/sdk/AdNetworkConnector.h"

#include <string>
#include <vector>

namespace engine::sdk {

struct DemoAdSettings {
    float loadDelaySeconds = 3.0f;
    float cardSeconds = 5.0f;
};

struct AdCardState {
    bool showing = false;
    float secondsLeft = 0;
    bool closeRequested = false;
    std::string placement;
};

class DemoAdConnector final : public AdNetworkConnector {
public:
    static constexpr const char* kName = "DemoAds";
    explicit DemoAdConnector(DemoAdSettings settings = {});

    std::string_view name() const override { return kName; }
    const DemoAdSettings& settings() const { return settings_; }
    const AdCardState& card() const { return card_; }
    bool interstitialLoaded() const { return loaded_; }

    // The card's close control; ignored while no card is shown.
    void RequestClose();
    void Tick(float realSeconds) override;

protected:
    AdShowActions OnConnect() override;
    void OnDisconnect() override;

private:
    enum class Pending { None, Feedback, Failure };
    void Show(const std::string& placement);

    DemoAdSettings settings_;
    AdCardState card_;
    bool loaded_ = false;
    float loadTimer_ = 0;
    std::vector<Pending> pending_; // answers owed to show requests, oldest first
};

} // namespace engine::sdk
