// The analytics kit seam: initialise, ask for tracking consent (only Apple's mobile platform
// has it), progression events (a status, one name, an optional score) and design events (a
// name and a value). Backends: RecordingAnalyticsKit (tests), FileAnalyticsKit (one JSON line
// per event in a file of the user's data folder).
#pragma once

#include "engine/core/Ref.h"

#include <optional>
#include <string_view>

namespace engine::sdk {

enum class ProgressionStatus { Undefined, Start, Complete, Fail };
enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

std::string_view ProgressionStatusName(ProgressionStatus status);
std::string_view TrackingAuthorizationName(TrackingAuthorization answer);

// Hears the answer to a tracking-consent request. Implemented by an engine object, so the
// kit holds it through a Ref and skips it once it is destroyed.
class TrackingAuthorizationListener {
public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void OnTrackingAuthorization(TrackingAuthorization answer) = 0;
};

class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;

    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    // Off Apple's mobile platform there is nobody to ask: nothing happens and the listener
    // never hears back.
    virtual void RequestTrackingAuthorization(Ref<TrackingAuthorizationListener> listener) {
        (void)listener;
    }
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view name,
                                  std::optional<int> score = std::nullopt) = 0;
    virtual void DesignEvent(std::string_view name, float value) = 0;
};

} // namespace engine::sdk
