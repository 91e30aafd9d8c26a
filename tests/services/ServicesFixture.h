// A headless world with an in-memory preference store and the recorder backends, for the
// facade tests.
#pragma once

#include "engine/prefs/Prefs.h"
#include "engine/sdk/RecordingAdConnector.h"
#include "engine/sdk/RecordingAnalyticsKit.h"
#include "engine/sdk/RecordingHaptics.h"
#include "engine/sdk/SdkBackends.h"
#include "tests/support/HeadlessWorld.h"

#include <string>
#include <vector>

namespace services_test {

class ServicesTest : public testing_support::HeadlessTest {
protected:
    ServicesTest() : prefs_(engine::Prefs::Install(world(), engine::Prefs::InMemory())) {}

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

    template <class T>
    T& AddOn(const std::string& entityName) {
        return world().CreateEntity(entityName).AddComponent<T>();
    }

    // Info lines that start with `prefix`, in order.
    std::vector<std::string> Lines(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : log().lines())
            if (l.level == engine::LogLevel::Info && l.text.rfind(prefix, 0) == 0)
                out.push_back(l.text);
        return out;
    }

private:
    engine::Prefs& prefs_;
};

} // namespace services_test
