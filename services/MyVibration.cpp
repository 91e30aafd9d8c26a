/*
 * Drops a haptic request while vibration is switched off in Settings, and otherwise queues it
 * until the frame ends.
 */
#include "services/MyVibration.h"

#include "framework/Settings.h"
#include "services/VibrationHandler.h"

namespace Brackenfold {

void MyVibration::Haptic(MyHapticTypes hapticType) {
    if (Settings::VibrationEnabled()) VibrationHandler::Instance().AddVibration(hapticType);
}

} // namespace Brackenfold
