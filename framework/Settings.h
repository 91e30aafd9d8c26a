// The player's settings in the stored preferences (written without a flush).
#pragma once

class Settings {
public:
    Settings() = delete;

    // Default on; only a stored 1 reads as on.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool value);
    // The sound-effect and music switches; default on, only a stored 1 reads as on.
    static bool SoundEnabled();
    static void SetSoundEnabled(bool value);
    static bool MusicEnabled();
    static void SetMusicEnabled(bool value);
};
