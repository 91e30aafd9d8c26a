/*
 * Sends a haptic straight to the current SDK backends with the shared kOptions, so nothing is
 * queued or merged.
 */
#include "services/Vibrations.h"

#include "engine/core/TypeRegistry.h"
#include "engine/sdk/SdkBackends.h"

namespace My::Scriptables::Container {

void Vibrations::Vibrate(engine::sdk::HapticType type) {
    engine::sdk::SdkBackends::Current().haptics().PlayHaptic(type, kOptions);
}

} // namespace My::Scriptables::Container

HG_ASSET(My::Scriptables::Container::Vibrations) {}
