// The haptics library seam: plays a haptic of a type, a plain vibration of some milliseconds,
// and holds the global on/off switch. While the switch is off nothing reaches the backend.
// Backends: RecordingHaptics (tests), LogHaptics (a log line per play; the desktop front end
// derives from it to add gamepad rumble).
#pragma once

#include <string_view>

namespace engine::sdk {

enum class HapticType {
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Selection,
    Success,
    Warning,
    Failure
};

std::string_view HapticTypeName(HapticType type);

struct HapticOptions {
    // Play a regular vibration where the device has no haptic engine.
    bool fallbackToVibration = false;
    // Also rumble a connected game controller.
    bool gamepadRumble = false;
    // Which controller rumbles; -1 is every one.
    int controllerId = -1;

    bool operator==(const HapticOptions&) const = default;
};

class HapticsLibrary {
public:
    virtual ~HapticsLibrary() = default;

    void PlayHaptic(HapticType type, const HapticOptions& options = {});
    // Milliseconds of 0 or less play nothing.
    void Vibrate(int milliseconds);
    void SetHapticsActive(bool active);
    bool hapticsActive() const { return active_; }
    // Plays refused because the switch was off.
    int suppressedCount() const { return suppressed_; }

protected:
    virtual void OnPlayHaptic(HapticType type, const HapticOptions& options) = 0;
    virtual void OnVibrate(int milliseconds) = 0;
    virtual void OnHapticsActiveChanged(bool active) { (void)active; }

private:
    bool active_ = true;
    int suppressed_ = 0;
};

} // namespace engine::sdk
