// Haptics backend that writes one log line per play and per switch change. The desktop front
// end derives from it and adds gamepad rumble in the same hooks (call the base first).
#pragma once

#include "engine/sdk/HapticsLibrary.h"

namespace engine::sdk {

class LogHaptics : public HapticsLibrary {
protected:
    void OnPlayHaptic(HapticType type, const HapticOptions& options) override;
    void OnVibrate(int milliseconds) override;
    void OnHapticsActiveChanged(bool active) override;
};

} // namespace engine::sdk
