// The player's settings in the stored preferences (written without a flush).
#pragma once

class Settings {
public:
    Settings() = delete;

    // Default on; only a stored 1 reads as on.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool value);
};
