// Collects the gated haptic requests of a frame and, at the end of the frame, plays only the
// strongest one. Found or created on first use ("[Vibration Handler]", kept across scene
// loads), so a gated request never fails for lack of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/sdk/HapticsLibrary.h"
#include "services/MyHapticTypes.h"

#include <array>
#include <map>
#include <vector>

namespace Brackenfold {

class VibrationHandler : public engine::Component {
public:
    static constexpr const char* kEntityName = "[Vibration Handler]";
    static constexpr int kSelectionMilliseconds = 30;

    VibrationHandler();

    static VibrationHandler& Instance();
    void AddVibration(MyHapticTypes hapticTypes);

    const std::vector<MyHapticTypes>& requests() const { return _addedVibrationPerFrame; }

protected:
    void OnEndOfFrame() override;

private:
    static engine::Static<engine::Ref<VibrationHandler>> _instance;
    friend void ResetVibrationHandler();

    std::vector<MyHapticTypes> _addedVibrationPerFrame;
    bool _isCanPlayVibro = false;
    std::map<int, engine::sdk::HapticType> _overrideHapticsType;
    std::array<MyHapticTypes, 3> _orderHaptic;
};

} // namespace Brackenfold
