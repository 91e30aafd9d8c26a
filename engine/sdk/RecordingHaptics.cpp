/*
 * Prints a recorded call as text, showing only the fields that its kind uses.
 */
#include "engine/sdk/RecordingHaptics.h"

namespace engine::sdk {

std::ostream& operator<<(std::ostream& out, const HapticCall& call) {
    switch (call.kind) {
    case HapticCall::Kind::Haptic:
        // The flags print as 0 or 1 by default: Success with default options gives "haptic Success
        // (fallback 0, rumble 0, controller -1)".
        out << "haptic " << HapticTypeName(call.type) << " (fallback "
            << call.options.fallbackToVibration << ", rumble " << call.options.gamepadRumble
            << ", controller " << call.options.controllerId << ")";
        break;
    case HapticCall::Kind::Vibration:
        out << "vibration " << call.milliseconds << " ms";
        break;
    case HapticCall::Kind::Switch:
        out << "switch " << (call.active ? "on" : "off");
        break;
    }
    return out;
}

} // namespace engine::sdk
