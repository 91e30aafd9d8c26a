/*
 * Ties the show operations of a connector to the time it is connected. Connect wraps each one so
 * that it holds a weak handle to a token, and dropping the token turns the copies already handed
 * out into no-ops.
 */
#include "engine/sdk/AdNetworkConnector.h"

#include <utility>

namespace engine::sdk {

namespace {
template <class... A>
std::function<void(A...)> Guard(std::function<void(A...)> action,
                                const std::shared_ptr<char>& token) {
    // Wrapping an empty function would make it look offered.
    if (!action) return {};
    return [weak = std::weak_ptr<char>(token), action = std::move(action)](A... args) {
        if (!weak.expired()) action(args...);
    };
}
} // namespace

AdNetworkConnector::AdNetworkConnector() = default;

AdNetworkConnector::~AdNetworkConnector() {
    token_.reset();
}

AdShowActions AdNetworkConnector::Connect(AdReportSink& reports) {
    reports_ = &reports;
    // A new token on each Connect also silences the actions of the previous one.
    token_ = std::make_shared<char>(0);
    AdShowActions offered = OnConnect();
    AdShowActions guarded;
    guarded.interstitialShow = Guard(std::move(offered.interstitialShow), token_);
    guarded.rewardedShow = Guard(std::move(offered.rewardedShow), token_);
    guarded.bannerShow = Guard(std::move(offered.bannerShow), token_);
    guarded.bannerHide = Guard(std::move(offered.bannerHide), token_);
    return guarded;
}

void AdNetworkConnector::Disconnect() {
    if (!reports_) return;
    // Runs while reports_ is still set, so an override can still reach the sink.
    OnDisconnect();
    reports_ = nullptr;
    token_.reset();
}

} // namespace engine::sdk
