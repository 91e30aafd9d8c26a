/*
 * Plays an ad network with two timers that Tick drives: a load delay, then the time a card stays
 * up. Show never reports; it changes the state and queues an answer, and Tick sends the queued
 * answers before it moves the timers.
 */
#include "engine/sdk/DemoAdConnector.h"

#include "engine/core/Dispatch.h"

#include <algorithm>
#include <utility>

namespace engine::sdk {

DemoAdConnector::DemoAdConnector(DemoAdSettings settings) : settings_(settings) {
    pending_.reserve(4);
}

AdShowActions DemoAdConnector::OnConnect() {
    loaded_ = false;
    loadTimer_ = settings_.loadDelaySeconds;
    card_ = {};
    pending_.clear();
    AdShowActions a;
    // Captures this unprotected; the wrapper that Connect adds stops calls after a disconnect.
    a.interstitialShow = [this](const std::string& placement) { Show(placement); };
    return a;
}

void DemoAdConnector::OnDisconnect() {
    card_ = {};
    pending_.clear();
}

void DemoAdConnector::Show(const std::string& placement) {
    if (card_.showing || !loaded_) {
        pending_.push_back(Pending::Failure);
        return;
    }
    loaded_ = false;
    // One load pays for one card: loaded_ is already false, so another show fails until the next
    // load.
    card_ = {true, settings_.cardSeconds, false, placement};
    pending_.push_back(Pending::Feedback);
}

void DemoAdConnector::RequestClose() {
    if (card_.showing) card_.closeRequested = true;
}

void DemoAdConnector::Tick(float realSeconds) {
    AdReportSink* sink = reports();
    if (!sink) return;
    realSeconds = std::max(realSeconds, 0.0f);
    // Each report runs guarded: a failing facade handler must not leave the card half-closed.
    // A report may lead to another show request: answer only those owed before this tick.
    const size_t owed = pending_.size();
    // A report can disconnect, which clears the queue, so the size and the sink are checked again
    // on each pass.
    for (size_t i = 0; i < owed && i < pending_.size() && reports(); ++i) {
        if (pending_[i] == Pending::Feedback) {
            Guarded([&] { sink->InterstitialShowFeedback(true, kName); });
        } else {
            Guarded([&] { sink->FailedToShow("No interstitial is ready to show"); });
            Guarded([&] { sink->InterstitialShowFeedback(false, kName); });
        }
    }
    if (!reports()) return; // a report disconnected us
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(std::min(owed, pending_.size())));
    if (card_.showing) {
        card_.secondsLeft = std::max(0.0f, card_.secondsLeft - realSeconds);
        // Feedback has gone out above, so even a 6 second tick on a 5 second card reports feedback
        // first and the close second.
        if (card_.closeRequested || card_.secondsLeft <= 0) {
            // State is reset before the report, so the handler finds no card up.
            card_ = {};
            loadTimer_ = settings_.loadDelaySeconds;
            Guarded([&] { sink->InterstitialClosed(); });
        }
    } else if (!loaded_) {
        // Counts only while no card is up. With a delay of 3 and ticks of 1 second, the third tick
        // loads.
        loadTimer_ -= realSeconds;
        if (loadTimer_ <= 0) {
            // Set before the report, so a handler that shows at once succeeds and gets its
            // feedback next tick.
            loaded_ = true;
            Guarded([&] { sink->InterstitialLoaded(); });
        }
    }
}

} // namespace engine::sdk
