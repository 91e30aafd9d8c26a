/*
 * Moves the float between memory and the current Prefs under StoredKey.
 */
#include "framework/FloatDataValueSavable.h"

#include "engine/prefs/Prefs.h"

void FloatDataValueSavable::Load() {
    // Sets the loaded flag; without it each Value() would reload and discard unsaved writes.
    DataValueSavable::Load();
    _value = engine::Prefs::Current().GetFloat(StoredKey(), 0.0f);
}

void FloatDataValueSavable::Save() {
    if (!HasValueToSave()) return;
    engine::Prefs::Current().SetFloat(StoredKey(), _value);
}
