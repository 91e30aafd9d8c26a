/*
 * Tests the active_ switch before handing a play to the backend's virtual hook, and counts the
 * refused ones in suppressed_.
 */
#include "engine/sdk/HapticsLibrary.h"

namespace engine::sdk {

std::string_view HapticTypeName(HapticType type) {
    switch (type) {
    case HapticType::LightImpact:
        return "LightImpact";
    case HapticType::MediumImpact:
        return "MediumImpact";
    case HapticType::HeavyImpact:
        return "HeavyImpact";
    case HapticType::Selection:
        return "Selection";
    case HapticType::Success:
        return "Success";
    case HapticType::Warning:
        return "Warning";
    case HapticType::Failure:
        return "Failure";
    }
    return "Unknown";
}

void HapticsLibrary::PlayHaptic(HapticType type, const HapticOptions& options) {
    if (!active_) {
        ++suppressed_;
        return;
    }
    OnPlayHaptic(type, options);
}

void HapticsLibrary::Vibrate(int milliseconds) {
    // Tested before the switch, so a vibration of 0 ms while haptics are off does not raise the
    // suppressed count.
    if (milliseconds <= 0) return;
    if (!active_) {
        ++suppressed_;
        return;
    }
    OnVibrate(milliseconds);
}

void HapticsLibrary::SetHapticsActive(bool active) {
    active_ = active;
    // Called even when the value did not change, and after active_ is stored, so the hook already
    // sees the new state through hapticsActive().
    OnHapticsActiveChanged(active);
}

} // namespace engine::sdk
