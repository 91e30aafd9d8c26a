// One range of the bonus dial: the needle measures between its bounds give its multiplier.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace UI {

class MultiplierBonusPanel;

struct MultipierBonusData {
    float multiplyScoreValue = 0;
    engine::Vec2 minMaxOffset{0, 0}; // x = lower bound, y = upper bound
    // The panel's travel when the range was initialised: the limits it is edited within.
    engine::Vec2 globalRange{0, 0};
    engine::Ref<MultiplierBonusPanel> multiplierBonusPanel;

    float MultiplyScoreValue() const { return multiplyScoreValue; }
    engine::Vec2 MinMaxOffset() const { return minMaxOffset; }

    void Init(MultiplierBonusPanel& panel);
    void ChangeOffset(engine::Vec2 newOffset) { minMaxOffset = newOffset; }
    void ChangeMinOffsetValue(float value) { minMaxOffset.x = value; }
    void ChangeMaxOffsetValue(float value) { minMaxOffset.y = value; }
    // Lets the owning panel fit the neighbours to this range's edited bounds.
    void Recalculate();
};

} // namespace UI
