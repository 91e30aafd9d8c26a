#include "engine/sdk/LogHaptics.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace engine::sdk {

void LogHaptics::OnPlayHaptic(HapticType type, const HapticOptions& options) {
    (void)options;
    Log::Info(fmt::format("[Haptics] {}", HapticTypeName(type)));
}

void LogHaptics::OnVibrate(int milliseconds) {
    Log::Info(fmt::format("[Haptics] Vibrate {} ms", milliseconds));
}

void LogHaptics::OnHapticsActiveChanged(bool active) {
    Log::Info(active ? "[Haptics] On" : "[Haptics] Off");
}

} // namespace engine::sdk
