// Opens and closes the settings panel with a 0.3-second fade of the panel and its backdrop. The
// panel takes touches only once it has fully faded in, and stops only once it has fully faded
// out; a click during a fade starts the opposite fade at once.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/buttons/HideSettingsButton.h"
#include "ui/buttons/MyButton.h"

class SettingButton : public MyButton {
    HG_REFLECTED(SettingButton);

public:
    static constexpr float kFadeDuration = 0.3f;

    void ClickButton() override;
    // Closes the panel if it is open; the close control's clicks land here.
    void CloseSettings();
    bool IsActivated() const { return isActivated; }

protected:
    void OnCreate() override;

private:
    void Fade(bool open);

    engine::Ref<engine::CanvasGroup> childCanvas;
    engine::Ref<HideSettingsButton> _settingsButton;
    engine::Ref<engine::Image> backGround;
    bool isActivated = false;
};
