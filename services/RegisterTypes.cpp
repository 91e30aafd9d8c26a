/*
 * Registers the service component types and the Vibrations asset type with the engine's type
 * registry in a single call.
 */
#include "services/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "services/AnalyticsKitSetup.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAdsManager.h"
#include "services/MyAnalyticsManager.h"
#include "services/SoundCues.h"
#include "services/VibrationHandler.h"
#include "services/Vibrations.h"

namespace services {

// RegisterType takes the type as its template argument, so each header included above must give
// the full class; a new service type needs both its include and a line here.
void RegisterTypes() {
    engine::RegisterType<Brackenfold::Scripts::MyAnalytics::AnalyticsKitSetup>();
    engine::RegisterType<Brackenfold::Scripts::MyAnalytics::LevelLengthTimer>();
    engine::RegisterType<Brackenfold::Scripts::MyAds::MyAdsManager>();
    engine::RegisterType<Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager>();
    engine::RegisterType<Brackenfold::SoundCues>();
    engine::RegisterType<Brackenfold::VibrationHandler>();
    engine::RegisterType<My::Scriptables::Container::Vibrations>();
}

} // namespace services
