// The registry of outside-kit backends for one world: the haptics library, the analytics kit
// and the ad network connector, plus the platform facts the kits depend on. Reached with
// SdkBackends::Of(world) (created on first use with the recorders, which is what headless tests
// get); the app replaces them before the game scene is built (InstallStandard). Ticks the ad
// connector at the start of every frame with real time.
#pragma once

#include "engine/core/World.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/AdNetworkConnector.h"
#include "engine/sdk/AnalyticsKit.h"
#include "engine/sdk/HapticsLibrary.h"
#include "engine/sdk/Platform.h"

#include <memory>
#include <string>

namespace engine::sdk {

struct StandardSdkOptions {
    std::string dataFolder; // where the analytics file goes
    AdConnectorKind ads = AdConnectorKind::None;
    DemoAdSettings demo;
};

class SdkBackends : public WorldSystem {
public:
    explicit SdkBackends(World& world);
    ~SdkBackends() override;

    static SdkBackends& Of(World& world) { return world.System<SdkBackends>(); }
    static SdkBackends& Current() { return Of(World::Current()); }
    // Log haptics, the build's analytics kit (the file kit writes in the data folder) and the
    // chosen ad connector.
    static SdkBackends& InstallStandard(World& world, const StandardSdkOptions& options);

    HapticsLibrary& haptics() const { return *haptics_; }
    AnalyticsKit& analytics() const { return *analytics_; }
    AdNetworkConnector& ads() const { return *ads_; }

    // Replacements take effect for later calls; a replaced connector is disconnected first,
    // so the show actions it handed out turn into no-ops.
    HapticsLibrary& SetHaptics(std::unique_ptr<HapticsLibrary> haptics);
    AnalyticsKit& SetAnalytics(std::unique_ptr<AnalyticsKit> analytics);
    AdNetworkConnector& SetAds(std::unique_ptr<AdNetworkConnector> ads);

    // Typed access to the installed backend; throws InvalidOperationError on another type.
    template <class T>
    T& HapticsAs() const {
        return Require<T>(haptics_.get(), "haptics library");
    }
    template <class T>
    T& AnalyticsAs() const {
        return Require<T>(analytics_.get(), "analytics kit");
    }
    template <class T>
    T& AdsAs() const {
        return Require<T>(ads_.get(), "ad connector");
    }

    // Platform facts; tests may change them.
    TargetPlatform platform = BuildPlatform();
    // Whether the device reports any network connection.
    bool networkReachable = true;

    void OnInputUpdate() override;

private:
    template <class T, class B>
    static T& Require(B* backend, const char* what) {
        if (auto* t = dynamic_cast<T*>(backend)) return *t;
        FailWrongType(what, TypeName<T>());
    }
    [[noreturn]] static void FailWrongType(const char* what, const std::string& wanted);

    World& world_;
    std::unique_ptr<HapticsLibrary> haptics_;
    std::unique_ptr<AnalyticsKit> analytics_;
    std::unique_ptr<AdNetworkConnector> ads_;
};

} // namespace engine::sdk
