/*
 * Runs a progress slider and an announcement text that pops in and shrinks away again. Creation
 * publishes the display in `instance` and shrinks the text out of sight. Each SetText overload
 * then pops the text up and starts one hide routine, replacing the one before. Progress is set up
 * by SetNewProgress and then grows by the amounts given to SetProgressValue.
 */
#include "ui/waves/WaveUI.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/waves/ProgressBarWaveDivider.h"

using My::UI::WaveUI;

HG_COMPONENT(My::UI::WaveUI) {
    t.Field("slider", &WaveUI::slider);
    t.Field("holder", &WaveUI::holder);
    t.Field("waveText", &WaveUI::waveText);
    t.Field("waveDividers", &WaveUI::waveDividers);
    t.Field("OnWIn", &WaveUI::OnWIn);
    t.Field("OnLose", &WaveUI::OnLose);
    t.Field("OnRestart", &WaveUI::OnRestart);
    t.Field("waveSkull", &WaveUI::waveSkull);
    t.Method("Enable", &WaveUI::Enable);
}

namespace My::UI {

engine::Static<engine::Ref<WaveUI>> WaveUI::instance;
engine::Static<bool> WaveUI::firstLoad{true};

namespace {
constexpr float kHideAtCreation = 0.01f;
}

void WaveUI::OnCreate() {
    instance = this;
    engine::Tweens::Scale(waveText->transform(), 0.0f, kHideAtCreation);
}

void WaveUI::OnEnable() {
    // Each event is optional; an unassigned one is skipped.
    if (OnRestart) OnRestart->AddListener<&WaveUI::Clear>(this);
    if (OnLose) OnLose->AddListener<&WaveUI::Clear>(this);
    if (OnWIn) OnWIn->AddListener<&WaveUI::Clear>(this);
}

void WaveUI::SetNewProgress(float maxValue) {
    engine::Slider& bar = *slider;
    bar.SetMaxValue(maxValue);
    bar.SetValue(0);
}

void WaveUI::SetNumberOfWaves(int value, int maxValue) {
    (void)value;
    SetNewProgress(static_cast<float>(maxValue));
}

void WaveUI::SetProgressValue(float value) {
    engine::Slider& bar = *slider;
    // Adds to the current value: at 3, a call with 2 gives 5 if the maximum allows it.
    bar.SetValue(bar.value() + value);
}

void WaveUI::PopUp() {
    engine::Tweens::Scale(waveText->transform(), 1.0f, kPopSeconds);
}

void WaveUI::SetText(const std::string& value, float timeToDisappear) {
    // Without this, an older hide would shrink the newer text early. With 1.5 s texts at 0 s and 1
    // s, the hide comes at 2.5 s, not 1.5 s.
    StopAllRoutines();
    waveText->SetText(value);
    PopUp();
    StartRoutine(DiaspearText(timeToDisappear));
}

void WaveUI::SetText(const std::string& value) {
    waveText->SetText(value);
    PopUp();
    // Must come before StartRoutine, or it would stop the new hide as well.
    StopAllRoutines();
    StartRoutine(DiaspearText(kDefaultTextSeconds));
}

void WaveUI::SetText(int waveIndex) {
    (void)waveIndex;
    PopUp();
    StopAllRoutines();
    StartRoutine(DiaspearText(kDefaultTextSeconds));
}

void WaveUI::Enable() {
    holder->SetActive(true);
}

engine::Routine WaveUI::DiaspearText(float t) {
    // Real time keeps the hide on schedule when game time is slowed or paused. The wait starts
    // together with the pop-up, so the pop's 0.2 s counts towards it.
    co_await engine::WaitForSecondsRealtime(t);
    engine::Tweens::Scale(waveText->transform(), 0.0f, kPopSeconds);
}

} // namespace My::UI
