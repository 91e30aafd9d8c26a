/*
 * Holds one backend of each kind and keeps all three pointers non-null: the constructor fills them
 * with recorders and the setters refuse null, so the accessors can dereference without a check.
 */
#include "engine/sdk/SdkBackends.h"

#include "engine/core/Errors.h"
#include "engine/sdk/AnalyticsKitSetting.h"
#include "engine/sdk/LogHaptics.h"
#include "engine/sdk/RecordingAdConnector.h"
#include "engine/sdk/RecordingAnalyticsKit.h"
#include "engine/sdk/RecordingHaptics.h"

namespace engine::sdk {

SdkBackends::SdkBackends(World& world)
    : world_(world), haptics_(std::make_unique<RecordingHaptics>()),
      analytics_(std::make_unique<RecordingAnalyticsKit>()),
      ads_(std::make_unique<RecordingAdConnector>()) {}

SdkBackends::~SdkBackends() {
    if (ads_) ads_->Disconnect();
}

SdkBackends& SdkBackends::InstallStandard(World& world, const StandardSdkOptions& options) {
    SdkBackends& b = Of(world);
    // Each setter destroys the backend it replaces, so references taken earlier from haptics(),
    // analytics() or ads() dangle after this.
    b.SetHaptics(std::make_unique<LogHaptics>());
    b.SetAnalytics(MakeAnalyticsKit(options.dataFolder));
    b.SetAds(MakeAdConnector(options.ads, options.demo));
    return b;
}

HapticsLibrary& SdkBackends::SetHaptics(std::unique_ptr<HapticsLibrary> haptics) {
    if (!haptics) throw ArgumentOutOfRangeError("SdkBackends::SetHaptics needs a backend");
    haptics_ = std::move(haptics);
    return *haptics_;
}

AnalyticsKit& SdkBackends::SetAnalytics(std::unique_ptr<AnalyticsKit> analytics) {
    if (!analytics) throw ArgumentOutOfRangeError("SdkBackends::SetAnalytics needs a backend");
    analytics_ = std::move(analytics);
    return *analytics_;
}

AdNetworkConnector& SdkBackends::SetAds(std::unique_ptr<AdNetworkConnector> ads) {
    // Checked before anything changes, so a refused call leaves the old connector installed and
    // connected.
    if (!ads) throw ArgumentOutOfRangeError("SdkBackends::SetAds needs a connector");
    // The old connector must be disconnected while it still exists; the assignment below destroys
    // it.
    ads_->Disconnect();
    ads_ = std::move(ads);
    return *ads_;
}

void SdkBackends::OnInputUpdate() {
    // Unscaled time keeps the connector running when the game's time scale is 0.
    ads_->Tick(world_.time().unscaledDeltaTime);
}

void SdkBackends::FailWrongType(const char* what, const std::string& wanted) {
    throw InvalidOperationError(std::string("The installed ") + what + " is not a " + wanted);
}

} // namespace engine::sdk
