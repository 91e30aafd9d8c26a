/*
 * Flips the stored vibration setting on a click and keeps the picture in step with it. ShowState
 * reads the setting back each time, so the button holds no copy of its own.
 */
#include "ui/buttons/VibroButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/sdk/SdkBackends.h"
#include "framework/Settings.h"
#include "services/MyVibration.h"

HG_COMPONENT(VibroButton) {
    t.Base<MyButton>();
    t.Field("targetImage", &VibroButton::targetImage);
    t.Field("onImage", &VibroButton::onImage);
    t.Field("offImage", &VibroButton::offImage);
}

void VibroButton::ClickButton() {
    MyButton::ClickButton();
    const bool on = !Settings::VibrationEnabled();
    Settings::SetVibrationEnabled(on);
    engine::sdk::SdkBackends::Of(world()).haptics().SetHapticsActive(on);
    // Requested after the global switch is set, because a haptic asked for earlier would meet the
    // old state.
    if (on) Brackenfold::MyVibration::Haptic(Brackenfold::MyHapticTypes::LightImpact);
    ShowState();
}

void VibroButton::OnBeforeFirstFrame() {
    ShowState();
}

void VibroButton::ShowState() {
    targetImage->sprite = Settings::VibrationEnabled() ? onImage : offImage;
}
