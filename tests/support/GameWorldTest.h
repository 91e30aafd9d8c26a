// A headless world for game-level tests: an in-memory preference store and the recorder
// backends of the outside kits, with typed access to each recorder.
#pragma once

#include "engine/prefs/Prefs.h"
#include "engine/sdk/RecordingAdConnector.h"
#include "engine/sdk/RecordingAnalyticsKit.h"
#include "engine/sdk/RecordingHaptics.h"
#include "engine/sdk/SdkBackends.h"
#include "tests/support/HeadlessWorld.h"

namespace testing_support {

class GameWorldTest : public HeadlessTest {
protected:
    GameWorldTest() : prefs_(engine::Prefs::Install(world(), engine::Prefs::InMemory())) {}

    engine::Prefs& prefs() { return prefs_; }
    engine::sdk::SdkBackends& backends() { return engine::sdk::SdkBackends::Of(world()); }
    engine::sdk::RecordingAnalyticsKit& kit() {
        return backends().AnalyticsAs<engine::sdk::RecordingAnalyticsKit>();
    }
    engine::sdk::RecordingHaptics& haptics() {
        return backends().HapticsAs<engine::sdk::RecordingHaptics>();
    }
    engine::sdk::RecordingAdConnector& connector() {
        return backends().AdsAs<engine::sdk::RecordingAdConnector>();
    }

private:
    engine::Prefs& prefs_;
};

} // namespace testing_support
