#include "engine/sdk/LogHaptics.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <string_view>

namespace engine::sdk {

namespace {

// Haptics play while a level runs: the line is built on the stack, not the heap.
template <class... Args>
void WriteLine(fmt::format_string<Args...> format, Args&&... args) {
    char line[96];
    const auto written =
        fmt::format_to_n(line, sizeof(line), format, std::forward<Args>(args)...).size;
    Log::Info(std::string_view(line, written < sizeof(line) ? written : sizeof(line)));
}

} // namespace

void LogHaptics::OnPlayHaptic(HapticType type, const HapticOptions& options) {
    (void)options;
    WriteLine("[Haptics] {}", HapticTypeName(type));
}

void LogHaptics::OnVibrate(int milliseconds) {
    WriteLine("[Haptics] Vibrate {} ms", milliseconds);
}

void LogHaptics::OnHapticsActiveChanged(bool active) {
    Log::Info(active ? "[Haptics] On" : "[Haptics] Off");
}

} // namespace engine::sdk
