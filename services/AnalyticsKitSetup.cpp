/*
 * Starts the analytics kit along one of two paths chosen by the target platform. Both end in
 * Initialize, either directly or through the answer callback.
 */
#include "services/AnalyticsKitSetup.h"

#include "engine/core/TypeRegistry.h"
#include "engine/sdk/SdkBackends.h"

namespace Brackenfold::Scripts::MyAnalytics {

using engine::sdk::SdkBackends;

void AnalyticsKitSetup::OnBeforeFirstFrame() {
    SdkBackends& backends = SdkBackends::Of(world());
    // The component passes itself as the listener, so on this path initialisation waits for
    // OnTrackingAuthorization.
    if (backends.platform == engine::sdk::TargetPlatform::AppleMobile)
        backends.analytics().RequestTrackingAuthorization(
            engine::Ref<engine::sdk::TrackingAuthorizationListener>(this));
    else
        backends.analytics().Initialize();
}

void AnalyticsKitSetup::OnTrackingAuthorization(engine::sdk::TrackingAuthorization answer) {
    // Every answer, consent or not, lets the kit start.
    (void)answer;
    SdkBackends::Of(world()).analytics().Initialize();
}

} // namespace Brackenfold::Scripts::MyAnalytics

HG_COMPONENT(Brackenfold::Scripts::MyAnalytics::AnalyticsKitSetup) {}
