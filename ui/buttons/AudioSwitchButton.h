// A sound switch of the settings panel: a click flips the stored sound-effect or music setting
// (whichever `channel` names), hands it to the audio system at once and shows the state as a
// text (and as a picture, where one is given).
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/buttons/MyButton.h"

#include <string>

class AudioSwitchButton : public MyButton {
    HG_REFLECTED(AudioSwitchButton);

public:
    enum class Channel { Sound, Music };

    void ClickButton() override;
    Channel channel() const { return channel_; }

protected:
    void OnBeforeFirstFrame() override;

private:
    bool IsOn() const;
    void ShowState();

    Channel channel_ = Channel::Sound;
    engine::Ref<engine::Text> stateText;
    std::string onText = "ON";
    std::string offText = "OFF";
    // Optional pictures for the two states.
    engine::Ref<engine::Image> targetImage;
    std::string onImage;
    std::string offImage;
};
