/*
 * Flips one stored sound setting per click and passes the new value to the audio system. The label
 * and picture are then drawn from the stored setting, not from the click, so they show what was
 * saved.
 */
#include "ui/buttons/AudioSwitchButton.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Settings.h"

// The names stand in the order of the enumerators: Sound, then Music.
HG_ENUM(AudioSwitchButton::Channel, "Sound", "Music");
HG_COMPONENT(AudioSwitchButton) {
    t.Base<MyButton>();
    t.Field("channel", &AudioSwitchButton::channel_);
    t.Field("stateText", &AudioSwitchButton::stateText);
    t.Field("onText", &AudioSwitchButton::onText);
    t.Field("offText", &AudioSwitchButton::offText);
    t.Field("targetImage", &AudioSwitchButton::targetImage);
    t.Field("onImage", &AudioSwitchButton::onImage);
    t.Field("offImage", &AudioSwitchButton::offImage);
}

bool AudioSwitchButton::IsOn() const {
    return channel_ == Channel::Sound ? Settings::SoundEnabled() : Settings::MusicEnabled();
}

void AudioSwitchButton::ClickButton() {
    // Read before anything is written; afterwards IsOn would already give the new state.
    const bool on = !IsOn();
    auto& audio = engine::audio::AudioSystem::Of(world());
    if (channel_ == Channel::Sound) {
        Settings::SetSoundEnabled(on);
        audio.SetEffectsEnabled(on);
    } else {
        Settings::SetMusicEnabled(on);
        audio.SetMusicEnabled(on);
    }
    ShowState();
    // After the switch: turning sound on is confirmed by the tap itself, turning it off is not.
    MyButton::ClickButton();
}

// Puts the stored setting in place of whatever the scene was authored with.
void AudioSwitchButton::OnBeforeFirstFrame() {
    ShowState();
}

void AudioSwitchButton::ShowState() {
    const bool on = IsOn();
    // The text and the picture are each skipped when not assigned.
    if (engine::Text* t = stateText.Get()) t->text = on ? onText : offText;
    if (engine::Image* i = targetImage.Get()) i->sprite = on ? onImage : offImage;
}
