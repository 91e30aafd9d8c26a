/*
 * Turns each event into an AnalyticsEvent, stamps it with whether the kit was initialised, and
 * appends it to events_.
 */
#include "engine/sdk/RecordingAnalyticsKit.h"

namespace engine::sdk {

std::ostream& operator<<(std::ostream& out, const AnalyticsEvent& event) {
    if (event.kind == AnalyticsEvent::Kind::Design)
        return out << "design \"" << event.name << "\" " << event.value;
    out << "progression " << ProgressionStatusName(event.status) << " \"" << event.name << "\"";
    // Tests for presence, not value, so a score of 0 is still printed.
    if (event.score) out << " score " << *event.score;
    return out;
}

void RecordingAnalyticsKit::ProgressionEvent(ProgressionStatus status, std::string_view name,
                                             std::optional<int> score) {
    AnalyticsEvent e = AnalyticsEvent::Progression(status, std::string(name), score);
    // Fixed at the moment of sending; a later Initialize leaves earlier records marked false.
    e.afterInitialize = initialized();
    events_.push_back(std::move(e));
}

void RecordingAnalyticsKit::DesignEvent(std::string_view name, float value) {
    AnalyticsEvent e = AnalyticsEvent::Design(std::string(name), value);
    e.afterInitialize = initialized();
    events_.push_back(std::move(e));
}

bool RecordingAnalyticsKit::AnswerTracking(TrackingAuthorization answer) {
    TrackingAuthorizationListener* listener = listener_.Get();
    // Cleared before the listener is called, so a new request made inside the callback is kept,
    // and a second answer to the same request returns false.
    listener_.Reset();
    if (!listener) return false;
    listener->OnTrackingAuthorization(answer);
    return true;
}

} // namespace engine::sdk
