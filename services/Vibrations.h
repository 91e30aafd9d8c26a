// The direct haptic road: plays one library haptic at once, without the vibration setting and
// without the per-frame merge (shots, merges, restarts).
#pragma once

#include "engine/core/Asset.h"
#include "engine/sdk/HapticsLibrary.h"

namespace My::Scriptables::Container {

class Vibrations : public engine::Asset {
public:
    // How the game plays every library haptic: no fallback to a plain vibration, no
    // game-controller rumble, every controller.
    static constexpr engine::sdk::HapticOptions kOptions{false, false, -1};

    static void Vibrate(engine::sdk::HapticType type);
};

} // namespace My::Scriptables::Container
