// Sets the analytics kit up before its first frame: on Apple's mobile platform it first asks
// for tracking consent and initialises the kit on any of the four answers; everywhere else it
// initialises the kit at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/sdk/AnalyticsKit.h"

namespace Brackenfold::Scripts::MyAnalytics {

class AnalyticsKitSetup : public engine::Component,
                          public engine::sdk::TrackingAuthorizationListener {
public:
    void OnTrackingAuthorization(engine::sdk::TrackingAuthorization answer) override;

protected:
    void OnBeforeFirstFrame() override;
};

} // namespace Brackenfold::Scripts::MyAnalytics
