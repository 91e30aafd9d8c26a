/*
 * Drives a borrowed slider and its holder entity. Init must come first, because the other methods
 * dereference both references unchecked.
 */
#include "ui/waves/TimeProgression_SO.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"

HG_ASSET(My::Scriptables::Managers::TimeProgression_SO) {}

namespace My::Scriptables::Managers {

void TimeProgression_SO::Init(engine::Entity* sentHolder, engine::Slider* sentSlider) {
    holder = sentHolder;
    slider = sentSlider;
}

void TimeProgression_SO::OnStart(float maxValue) {
    holder->SetActive(true);
    engine::Slider& bar = *slider;
    // The maximum goes first, so a larger new value is not cut to the old range.
    bar.SetMaxValue(maxValue);
    bar.SetValue(maxValue);
}

void TimeProgression_SO::OnValueChange(float value) {
    engine::Slider& bar = *slider;
    // Relative change: at 30, a value of -5 gives 25.
    bar.SetValue(bar.value() + value);
}

void TimeProgression_SO::UpdateWholeValue(float value) {
    slider->SetValue(value);
}

void TimeProgression_SO::Disable() {
    holder->SetActive(false);
}

} // namespace My::Scriptables::Managers
