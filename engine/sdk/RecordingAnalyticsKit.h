// Analytics backend for tests: records every event (whether or not the kit was initialised),
// the initialisations and the consent requests; a test answers a pending request by hand.
#pragma once

#include "engine/sdk/AnalyticsKit.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine::sdk {

struct AnalyticsEvent {
    enum class Kind { Progression, Design };
    Kind kind = Kind::Progression;
    ProgressionStatus status = ProgressionStatus::Undefined; // Progression
    std::string name;
    std::optional<int> score; // Progression
    float value = 0;          // Design
    bool afterInitialize = false;

    static AnalyticsEvent Progression(ProgressionStatus status, std::string name,
                                      std::optional<int> score = std::nullopt) {
        AnalyticsEvent e;
        e.status = status;
        e.name = std::move(name);
        e.score = score;
        return e;
    }
    static AnalyticsEvent Design(std::string name, float value) {
        AnalyticsEvent e;
        e.kind = Kind::Design;
        e.name = std::move(name);
        e.value = value;
        return e;
    }
    // Compares what was sent; `afterInitialize` is not part of it.
    bool operator==(const AnalyticsEvent& o) const {
        return kind == o.kind && status == o.status && name == o.name && score == o.score &&
               value == o.value;
    }
};

std::ostream& operator<<(std::ostream& out, const AnalyticsEvent& event);

class RecordingAnalyticsKit : public AnalyticsKit {
public:
    void Initialize() override { ++initializeCount_; }
    bool initialized() const override { return initializeCount_ > 0; }
    void RequestTrackingAuthorization(Ref<TrackingAuthorizationListener> listener) override {
        ++trackingRequests_;
        listener_ = listener;
    }
    void ProgressionEvent(ProgressionStatus status, std::string_view name,
                          std::optional<int> score = std::nullopt) override;
    void DesignEvent(std::string_view name, float value) override;

    // Answers the last consent request; false when there is none or its listener is gone.
    bool AnswerTracking(TrackingAuthorization answer);

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    int initializeCount() const { return initializeCount_; }
    int trackingRequests() const { return trackingRequests_; }
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
    int initializeCount_ = 0;
    int trackingRequests_ = 0;
    Ref<TrackingAuthorizationListener> listener_;
};

} // namespace engine::sdk
