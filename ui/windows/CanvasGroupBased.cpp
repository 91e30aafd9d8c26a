/*
 * Turns show and hide requests into timed steps on opacity, two popping elements and
 * interactivity. Enable resolves the defaults and either queues a delayed show or runs
 * ShowHideStep at once. That step records the state, starts the visuals, tells the listeners and
 * hands over to EnableInteractable. Delayed shows and delayed interactivity switches share one
 * routine slot, so a newer one replaces the older, while fades are tracked separately in `fade_`.
 */
#include "ui/windows/CanvasGroupBased.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

HG_ABSTRACT(UI::CanvasGroupBased) {
    using UI::CanvasGroupBased;
    t.Field("canvasGroup", &CanvasGroupBased::canvasGroup);
    t.Field("showDelay", &CanvasGroupBased::showDelay);
    t.Field("fadeInDuration", &CanvasGroupBased::fadeInDuration);
    t.Field("fadeOutDuration", &CanvasGroupBased::fadeOutDuration);
    t.Field("noThanks", &CanvasGroupBased::noThanks);
    t.Field("saveProgress", &CanvasGroupBased::saveProgress);
    t.Method("Enable0", &CanvasGroupBased::Enable0);
}

namespace UI {

namespace {
engine::TweenTarget<float> Opacity(engine::CanvasGroup& group) {
    return engine::TweenTarget<float>::Of<&engine::CanvasGroup::alpha,
                                          &engine::CanvasGroup::SetAlpha>(group);
}
} // namespace

void CanvasGroupBased::OnCreate() {
    // The authored times must be final by now: DelayWait and InteractableWait compare against the
    // fields but return the waits built here.
    showDelayWPS = engine::WaitForSeconds(showDelay);
    fadeInDurationWPS = engine::WaitForSeconds(fadeInDuration);
    // One wait serves both fades when they are equally long.
    fadeOutDurationWPS = fadeOutDuration == fadeInDuration
                             ? fadeInDurationWPS
                             : engine::WaitForSeconds(fadeOutDuration);
}

void CanvasGroupBased::Enable(bool value, float delay, float duration) {
    if (delay < 0) delay = showDelay;
    if (duration < 0) duration = value ? fadeInDuration : fadeOutDuration;
    // With showDelay 0.5 and fadeInDuration 0.3, Enable(true, -1, -1) starts fading at 0.5 s, and
    // at 0.8 s the window becomes interactive and the pop-in begins.
    if (value && delay > 0) {
        ReplacePending(DelayedShow(DelayWait(delay), value, duration));
        return;
    }
    ShowHideStep(value, duration);
}

void CanvasGroupBased::ShowHideStep(bool value, float duration) {
    isShown_ = value;
    // The latest step owns the opacity: a fade still running from an earlier show or hide would
    // otherwise carry the window to the opposite state (hidden at start-up, then shown at once,
    // the hide's late fade-out left the shown window invisible).
    fade_.Kill();
    if (duration > 0) {
        if (value) {
            fade_ = engine::Tweens::To(Opacity(*canvasGroup), 1, duration)
                        .OnComplete(engine::TweenCallback([this] { PopIn(); }, this));
        } else {
            engine::Tweens::Scale(saveProgress->transform(), 0, kPopDuration);
            // Only this tween carries the callback, so one hide asks for one fade-out. For a
            // duration of 0.3 the shrink ends at 0.25 s and the fade at about 0.55 s, while
            // interactivity already goes at 0.3 s.
            engine::Tweens::Scale(noThanks->transform(), 0, kPopDuration)
                .OnComplete(engine::TweenCallback([this, duration] { FadeOut(duration); }, this));
        }
    } else {
        canvasGroup->SetAlpha(value ? 1 : 0);
    }
    // Listeners run after the state is recorded and before interactivity changes, so IsShown()
    // already gives the new state.
    OnEnableAll.Invoke(value);
    EnableInteractable(value, duration);
}

void CanvasGroupBased::PopIn() {
    engine::Tweens::Scale(saveProgress->transform(), 1, kPopDuration);
    engine::Tweens::Scale(noThanks->transform(), 1, kPopDuration);
}

void CanvasGroupBased::FadeOut(float duration) {
    // Shown again while `noThanks` shrank: the fade-out is no longer wanted.
    if (isShown_) return;
    // An earlier hide may have begun its own fade-out by now; the newer one replaces it.
    fade_.Kill();
    fade_ = engine::Tweens::To(Opacity(*canvasGroup), 0, duration);
}

void CanvasGroupBased::EnableInteractable(bool enabled, float duration) {
    // Zero or less switches within the call; DelayedInteractable passes 0 to end up here after its
    // wait.
    if (duration <= 0) {
        canvasGroup->blocksRaycasts = enabled;
        canvasGroup->interactable = enabled;
        OnEnableInteractable.Invoke(enabled);
        OnEnableEnd(enabled);
        return;
    }
    ReplacePending(DelayedInteractable(InteractableWait(duration), enabled));
}

engine::WaitForSeconds CanvasGroupBased::DelayWait(float delay) const {
    return delay == showDelay ? showDelayWPS : engine::WaitForSeconds(delay);
}

engine::WaitForSeconds CanvasGroupBased::InteractableWait(float duration) const {
    if (duration == fadeInDuration) return fadeInDurationWPS;
    if (duration == fadeOutDuration) return fadeOutDurationWPS;
    return engine::WaitForSeconds(duration);
}

void CanvasGroupBased::ReplacePending(engine::Routine routine) {
    // Stopping the old routine keeps an outdated show or interactivity switch from firing after a
    // newer request.
    if (_pendingRoutine) StopRoutine(_pendingRoutine);
    _pendingRoutine = StartRoutine(std::move(routine));
}

engine::Routine CanvasGroupBased::DelayedShow(engine::WaitForSeconds wait, bool value,
                                              float duration) {
    co_await wait;
    // This routine ends here; the step may start the next pending one.
    _pendingRoutine = {};
    ShowHideStep(value, duration);
}

engine::Routine CanvasGroupBased::DelayedInteractable(engine::WaitForSeconds wait, bool enabled) {
    co_await wait;
    // Emptied before the switch, so a listener that calls Enable does not stop the routine it is
    // running in.
    _pendingRoutine = {};
    EnableInteractable(enabled, 0);
}

} // namespace UI
