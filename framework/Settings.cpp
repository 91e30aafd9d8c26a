#include "framework/Settings.h"

#include "engine/prefs/Prefs.h"
#include "framework/StoredKeys.h"

bool Settings::VibrationEnabled() {
    return engine::Prefs::Current().GetInt(StoredKeys::Vibration, StoredKeys::VibrationDefault) ==
           1;
}

void Settings::SetVibrationEnabled(bool value) {
    engine::Prefs::Current().SetInt(StoredKeys::Vibration, value ? 1 : 0);
}
