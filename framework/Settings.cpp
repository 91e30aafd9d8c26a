/*
 * Reads and writes three on/off switches as ints in the current preference store. No copy is held
 * here, so each getter sees whatever its setter last put in the store.
 */
#include "framework/Settings.h"

#include "engine/prefs/Prefs.h"
#include "framework/StoredKeys.h"

bool Settings::VibrationEnabled() {
    return engine::Prefs::Current().GetInt(StoredKeys::Vibration, StoredKeys::VibrationDefault) ==
           1;
}

void Settings::SetVibrationEnabled(bool value) {
    // The value for true has to be exactly 1, because the getter compares with 1 and does not test
    // for non-zero: a stored 2 would read as off.
    engine::Prefs::Current().SetInt(StoredKeys::Vibration, value ? 1 : 0);
}

bool Settings::SoundEnabled() {
    return engine::Prefs::Current().GetInt(StoredKeys::SoundEnabled,
                                           StoredKeys::SoundEnabledDefault) == 1;
}

void Settings::SetSoundEnabled(bool value) {
    engine::Prefs::Current().SetInt(StoredKeys::SoundEnabled, value ? 1 : 0);
}

bool Settings::MusicEnabled() {
    return engine::Prefs::Current().GetInt(StoredKeys::MusicEnabled,
                                           StoredKeys::MusicEnabledDefault) == 1;
}

void Settings::SetMusicEnabled(bool value) {
    engine::Prefs::Current().SetInt(StoredKeys::MusicEnabled, value ? 1 : 0);
}
