// RumbleHaptics: the desktop haptics backend. Every play writes its log line (LogHaptics) and,
// when game controllers are plugged in, rumbles them: short and light for an impact or a
// selection, longer and stronger for a failure; a plain vibration rumbles for its
// milliseconds. Switching haptics off stops a rumble under way (and the switch keeps later
// plays away, as in every backend).
#pragma once

#include "engine/sdk/LogHaptics.h"

#include <cstdint>

namespace engine::desktop {

class GameControllers;

struct Rumble {
    float low = 0, high = 0; // motor strengths, 0..1
    uint32_t milliseconds = 0;
};

class RumbleHaptics : public sdk::LogHaptics {
public:
    // `controllers` must outlive this backend.
    explicit RumbleHaptics(GameControllers& controllers) : controllers_(controllers) {}

    static Rumble RumbleFor(sdk::HapticType type);
    static Rumble RumbleForVibration(int milliseconds);
    // Rumbles started (one per controller shaken).
    int rumbleCount() const { return rumbles_; }

protected:
    void OnPlayHaptic(sdk::HapticType type, const sdk::HapticOptions& options) override;
    void OnVibrate(int milliseconds) override;
    void OnHapticsActiveChanged(bool active) override;

private:
    void Shake(const Rumble& r, int controllerId);

    GameControllers& controllers_;
    int rumbles_ = 0;
};

} // namespace engine::desktop
