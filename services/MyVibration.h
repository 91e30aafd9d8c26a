// The gated haptic road: honours the player's vibration setting and hands the request to the
// VibrationHandler, which plays at most one haptic per frame.
#pragma once

#include "services/MyHapticTypes.h"

namespace Brackenfold {

class MyVibration {
public:
    MyVibration() = delete;
    static void Haptic(MyHapticTypes hapticType);
};

} // namespace Brackenfold
