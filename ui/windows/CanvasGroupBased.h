// The base of every full-screen window: a panel whose canvas group fades in and out and which
// takes touches only while it is shown.
//
// Enable(value, delay, duration): a negative delay means `showDelay`, a negative duration means
// `fadeInDuration` (showing) or `fadeOutDuration` (hiding). A show with a positive delay waits
// that long (game time) as the window's one pending routine; a hide never waits. Showing fades
// the opacity in, then pops the two pop-in elements to full size; hiding shrinks them first and
// fades out once `noThanks` has shrunk. Interactivity follows after `duration`, as the pending
// routine, so a delayed show is cancelled by a later hide with a positive duration. Each step
// takes over the opacity from the fade of an earlier one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

class CanvasGroupBased : public engine::Component {
    HG_REFLECTED(CanvasGroupBased);

public:
    static constexpr float kPopDuration = 0.25f;

    // Raised by every show/hide step with the requested state (true = shown).
    engine::Event<bool> OnEnableAll;
    // Raised when interactivity is switched, with the new state.
    engine::Event<bool> OnEnableInteractable;

    virtual void Enable(bool value, float delay, float duration);
    // Show or hide with the authored delay and durations (for binding to controls).
    void Enable0(bool value) { Enable(value, -1, -1); }
    // Switches interactable and blocks-raycasts together, after `duration` seconds (game time)
    // when it is positive.
    void EnableInteractable(bool enabled, float duration);

    // The state of the latest show/hide step: during a delayed show it still reads false.
    bool IsShown() const { return isShown_; }
    bool HasPendingRoutine() const { return IsRoutineRunning(_pendingRoutine); }

    engine::CanvasGroup& canvasGroupRef() const { return *canvasGroup; }

protected:
    // Builds the three reusable waits; subclasses that override it call this first.
    void OnCreate() override;
    // Called after each interactivity switch.
    virtual void OnEnableEnd(bool value) { (void)value; }
    // Raises OnEnableAll(value) and nothing else.
    void DoEnable(bool value) { OnEnableAll.Invoke(value); }

    engine::Ref<engine::CanvasGroup> canvasGroup;
    float showDelay = 0;
    float fadeInDuration = 0;
    float fadeOutDuration = 0;
    // Pop in after a fade-in and out before a fade-out; hiding with a fade needs `noThanks`.
    engine::Ref<engine::Entity> noThanks;
    engine::Ref<engine::Entity> saveProgress;

private:
    void ShowHideStep(bool value, float duration);
    void PopIn();
    void FadeOut(float duration);
    engine::WaitForSeconds DelayWait(float delay) const;
    engine::WaitForSeconds InteractableWait(float duration) const;
    engine::Routine DelayedShow(engine::WaitForSeconds wait, bool value, float duration);
    engine::Routine DelayedInteractable(engine::WaitForSeconds wait, bool enabled);
    void ReplacePending(engine::Routine routine);

    engine::WaitForSeconds showDelayWPS{0};
    engine::WaitForSeconds fadeInDurationWPS{0};
    engine::WaitForSeconds fadeOutDurationWPS{0};
    engine::RoutineHandle _pendingRoutine;
    // The opacity fade of the latest show/hide step, if one runs.
    engine::Tween fade_;
    bool isShown_ = false;
};

} // namespace UI
