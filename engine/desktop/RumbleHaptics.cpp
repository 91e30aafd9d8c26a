/*
 * Translates haptic requests into motor strengths and a duration, and sends them to the open game
 * controllers. The play and vibrate overrides run the LogHaptics step first, then Shake goes
 * through the controllers and counts the rumbles SDL accepted.
 */
#include "engine/desktop/RumbleHaptics.h"

#include "engine/desktop/GameControllers.h"

#include <algorithm>

namespace engine::desktop {

namespace {
Uint16 Motor(float strength) {
    // Clamping first keeps the product within 16 bits; the fraction is then cut off, so 0.45 gives
    // 29490.
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
}
} // namespace

Rumble RumbleHaptics::RumbleFor(sdk::HapticType type) {
    using H = sdk::HapticType;
    switch (type) {
    case H::LightImpact:
        return {0.25f, 0.45f, 40};
    case H::MediumImpact:
        return {0.45f, 0.6f, 60};
    case H::HeavyImpact:
        return {0.75f, 0.8f, 90};
    case H::Selection:
        return {0.15f, 0.35f, 30};
    case H::Success:
        return {0.4f, 0.6f, 150};
    case H::Warning:
        return {0.6f, 0.6f, 250};
    case H::Failure:
        return {0.9f, 0.9f, 450};
    }
    return {};
}

Rumble RumbleHaptics::RumbleForVibration(int milliseconds) {
    // A negative time would turn into a huge unsigned one, so it becomes 0.
    return {0.5f, 0.6f, static_cast<uint32_t>(std::max(milliseconds, 0))};
}

void RumbleHaptics::Shake(const Rumble& r, int controllerId) {
    for (SDL_GameController* c : controllers_.open()) {
        // A negative id means no particular controller, so none is skipped.
        if (controllerId >= 0 && GameControllers::IdOf(c) != controllerId) continue;
        if (SDL_GameControllerRumble(c, Motor(r.low), Motor(r.high), r.milliseconds) == 0)
            ++rumbles_;
    }
}

void RumbleHaptics::OnPlayHaptic(sdk::HapticType type, const sdk::HapticOptions& options) {
    LogHaptics::OnPlayHaptic(type, options);
    // On desktop a controller is the only thing that can be felt, so it always rumbles.
    Shake(RumbleFor(type), options.controllerId);
}

void RumbleHaptics::OnVibrate(int milliseconds) {
    LogHaptics::OnVibrate(milliseconds);
    Shake(RumbleForVibration(milliseconds), -1);
}

void RumbleHaptics::OnHapticsActiveChanged(bool active) {
    LogHaptics::OnHapticsActiveChanged(active);
    if (!active)
        for (SDL_GameController* c : controllers_.open())
            SDL_GameControllerRumble(c, 0, 0, 0);
}

} // namespace engine::desktop
