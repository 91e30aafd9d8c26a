// The vibration switch of the settings panel: a click flips the stored setting, hands it to the
// haptics library's global switch, confirms "on" with a light haptic and shows the matching
// picture.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "ui/buttons/MyButton.h"

#include <string>

class VibroButton : public MyButton {
    HG_REFLECTED(VibroButton);

public:
    void ClickButton() override;

protected:
    void OnBeforeFirstFrame() override;

private:
    void ShowState();

    engine::Ref<engine::Image> targetImage;
    std::string onImage;  // picture for vibration on
    std::string offImage; // picture for vibration off
};
