// The wave display: the kill-progress bar and the announcement text ("Get Ready!",
// "Claiming..."). The wave manager and the waves reach it through `instance`, the most recently
// created display.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GlobalEvent.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Slider;
class Text;
} // namespace engine

namespace My::UI {

class ProgressBarWaveDivider;

class WaveUI : public engine::Component {
    HG_REFLECTED(WaveUI);

public:
    static constexpr float kDefaultTextSeconds = 1.5f;
    static constexpr float kPopSeconds = 0.2f;

    static engine::Static<engine::Ref<WaveUI>> instance;
    // True from the program's start until the wave manager's first start step clears it.
    static engine::Static<bool> firstLoad;

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Entity> holder;
    engine::Ref<engine::Text> waveText;
    std::vector<engine::Ref<ProgressBarWaveDivider>> waveDividers;
    engine::Ref<Scriptables::Event::GlobalEvent> OnWIn;
    engine::Ref<Scriptables::Event::GlobalEvent> OnLose;
    engine::Ref<Scriptables::Event::GlobalEvent> OnRestart;
    engine::Ref<engine::Image> waveSkull;

    // Bar maximum := maxValue, value := 0.
    void SetNewProgress(float maxValue);
    // The same; `value` has no effect.
    void SetNumberOfWaves(int value, int maxValue);
    // Adds to the bar's value (kept within its range).
    void SetProgressValue(float value);
    // Shows `value` and hides it `timeToDisappear` seconds (real time) later; a newer text
    // cancels the pending hide.
    void SetText(const std::string& value, float timeToDisappear);
    void SetText(const std::string& value);
    // Shows the current text again for 1.5 seconds.
    void SetText(int waveIndex);
    // Shows the bar.
    void Enable();
    void Disable() {}
    void GoToNext(int value) { (void)value; }
    void Clear() {}

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Routine DiaspearText(float t);
    void PopUp();
};

} // namespace My::UI
