/*
 * Opens and closes the settings panel. A click flips isActivated, the close control can only clear
 * it, and both lead to Fade, which runs one tween on the background's colour and one on the
 * panel's opacity.
 */
#include "ui/buttons/SettingButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

HG_COMPONENT(SettingButton) {
    t.Base<MyButton>();
    t.Field("childCanvas", &SettingButton::childCanvas);
    t.Field("_settingsButton", &SettingButton::_settingsButton);
    t.Field("backGround", &SettingButton::backGround);
    t.Method("CloseSettings", &SettingButton::CloseSettings);
}

void SettingButton::OnCreate() {
    MyButton::OnCreate();
    _settingsButton->OnClick.AddListener<&SettingButton::CloseSettings>(this);
}

void SettingButton::ClickButton() {
    MyButton::ClickButton();
    isActivated = !isActivated;
    Fade(isActivated);
}

void SettingButton::CloseSettings() {
    // A second close starts no new fade.
    if (!isActivated) return;
    isActivated = false;
    Fade(false);
}

void SettingButton::Fade(bool open) {
    const float alpha = open ? 1.0f : 0.0f;
    engine::Tweens::Fade(
        engine::TweenTarget<engine::Color>::Of<&engine::Graphic::color>(*backGround), alpha,
        kFadeDuration);
    // A local copy that the callback can hold by value. The touch flags change only when the fade
    // completes, so an opening panel takes no taps before it is fully shown.
    engine::Ref<engine::CanvasGroup> panel = childCanvas;
    engine::Tweens::To(
        engine::TweenTarget<float>::Of<&engine::CanvasGroup::alpha, &engine::CanvasGroup::SetAlpha>(
            *childCanvas),
        alpha, kFadeDuration)
        .SetEase(engine::Ease::OutExpo)
        .OnComplete(engine::TweenCallback(
            [panel, open] {
                panel->interactable = open;
                panel->blocksRaycasts = open;
            },
            this));
}
