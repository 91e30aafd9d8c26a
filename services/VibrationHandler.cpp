/*
 * Gathers haptic requests through AddVibration and settles them in OnEndOfFrame, where one winner
 * goes to the haptics library of the handler's world. Instance supplies the single handler that
 * callers share, and _isCanPlayVibro marks that a frame has something to settle.
 */
#include "services/VibrationHandler.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/sdk/SdkBackends.h"
#include "services/Vibrations.h"

namespace Brackenfold {

using engine::sdk::HapticType;

engine::Static<engine::Ref<VibrationHandler>> VibrationHandler::_instance;

// Two tables work together: _orderHaptic ranks the kinds by position, and _overrideHapticsType
// maps a kind to the library's type.
VibrationHandler::VibrationHandler()
    : _overrideHapticsType{{static_cast<int>(MyHapticTypes::LightImpact), HapticType::LightImpact},
                           {static_cast<int>(MyHapticTypes::Selection), HapticType::Selection},
                           {static_cast<int>(MyHapticTypes::Failure), HapticType::Failure}},
      _orderHaptic{MyHapticTypes::LightImpact, MyHapticTypes::Selection, MyHapticTypes::Failure} {
    // Requests of one frame fit without growing: a running level allocates nothing here.
    _addedVibrationPerFrame.reserve(32);
}

// Tries the remembered handler, then one already in the world, and creates one last, so a handler
// placed in a scene is used instead of a second one.
VibrationHandler& VibrationHandler::Instance() {
    if (VibrationHandler* h = _instance.Get()) return *h;
    engine::World& world = engine::World::Current();
    if (VibrationHandler* found = world.FindObjectOfType<VibrationHandler>()) {
        _instance = found;
        return *found;
    }
    engine::Entity& entity = world.CreateEntity(kEntityName);
    entity.DontDestroyOnLoad();
    VibrationHandler& created = entity.AddComponent<VibrationHandler>();
    _instance = &created;
    return created;
}

void VibrationHandler::AddVibration(MyHapticTypes hapticTypes) {
    _addedVibrationPerFrame.push_back(hapticTypes);
    _isCanPlayVibro = true;
}

void VibrationHandler::OnEndOfFrame() {
    if (!_isCanPlayVibro) return;
    _isCanPlayVibro = false;

    // The kind standing latest in the priority order wins; repeats count once.
    int chosen = -1;
    // Takes the highest position asked for: LightImpact, Failure, LightImpact gives 0, then 2, and
    // the last 0 does not beat 2, so Failure plays.
    for (MyHapticTypes requested : _addedVibrationPerFrame)
        for (int i = 0; i < static_cast<int>(_orderHaptic.size()); ++i)
            if (_orderHaptic[i] == requested && i > chosen) chosen = i;
    _addedVibrationPerFrame.clear();
    if (chosen < 0) return;

    const MyHapticTypes kind = _orderHaptic[chosen];
    engine::sdk::HapticsLibrary& haptics = engine::sdk::SdkBackends::Of(world()).haptics();
    // Selection is played as a timed vibration of 30 milliseconds and returns before the table
    // lookup.
    if (kind == MyHapticTypes::Selection) {
        haptics.Vibrate(kSelectionMilliseconds);
        return;
    }
    auto it = _overrideHapticsType.find(static_cast<int>(kind));
    if (it != _overrideHapticsType.end())
        haptics.PlayHaptic(it->second, My::Scriptables::Container::Vibrations::kOptions);
}

} // namespace Brackenfold

HG_COMPONENT(Brackenfold::VibrationHandler) {}
