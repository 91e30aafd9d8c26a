#include "services/MyVibration.h"

#include "engine/prefs/Prefs.h"
#include "services/VibrationHandler.h"

namespace Brackenfold {

namespace {
// The player's vibration switch: stored as 1 (on, the default) or 0; anything but 1 is off.
bool VibrationEnabled() {
    return engine::Prefs::Current().GetInt("Vibration", 1) == 1;
}
} // namespace

void MyVibration::Haptic(MyHapticTypes hapticType) {
    if (VibrationEnabled()) VibrationHandler::Instance().AddVibration(hapticType);
}

} // namespace Brackenfold
