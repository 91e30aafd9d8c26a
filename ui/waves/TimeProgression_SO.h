// The timer waves' bar, reached through a shared asset: the scene hands its bar over at start
// (OnAwakeSetTimeProgressionComponents), the timer wave starts, updates and hides it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace My::Scriptables::Managers {

class TimeProgression_SO : public engine::Asset {
public:
    engine::Ref<engine::Entity> holder;
    engine::Ref<engine::Slider> slider;

    void Init(engine::Entity* sentHolder, engine::Slider* sentSlider);
    // Shows the bar full: maximum and value `maxValue`.
    void OnStart(float maxValue);
    void OnValueChange(float value);
    void UpdateWholeValue(float value);
    void Disable();
};

} // namespace My::Scriptables::Managers
