// A stand-in for the ads facade's side of a connector: a list of what was reported, in order.
#pragma once

#include "engine/sdk/AdNetworkConnector.h"

#include <string>
#include <vector>

namespace sdk_test {

// The facade's side, reduced to a list of what arrived.
class ReportLog : public engine::sdk::AdReportSink {
public:
    std::vector<std::string> reports;
    void InterstitialLoaded() override { reports.push_back("loaded"); }
    void InterstitialShowFeedback(bool result, const std::string& mediator) override {
        reports.push_back("feedback " + std::string(result ? "true " : "false ") + mediator);
    }
    void InterstitialClosed() override { reports.push_back("closed"); }
    void FailedToShow(const std::string& code) override { reports.push_back("failed " + code); }
    void RewardedLoaded(bool loaded) override {
        reports.push_back(loaded ? "rewarded loaded" : "rewarded gone");
    }
    void RewardedShowFeedback(bool available, const std::string& mediator) override {
        reports.push_back("rewarded feedback " + std::string(available ? "true " : "false ") +
                          mediator);
    }
    void RewardedReward() override { reports.push_back("reward"); }
    void RewardedClicked() override { reports.push_back("click"); }
    void RewardedClosed(bool available) override {
        reports.push_back(available ? "rewarded closed true" : "rewarded closed false");
    }
};

} // namespace sdk_test
