/*
 * Moves the int between memory and the current Prefs under StoredKey.
 */
#include "framework/IntDataValueSavable.h"

#include "engine/prefs/Prefs.h"

void IntDataValueSavable::Load() {
    DataValueSavable::Load();
    // Assigned directly instead of through SetValue, so loading raises no OnChangeValue.
    _value = engine::Prefs::Current().GetInt(StoredKey(), 0);
}

void IntDataValueSavable::Save() {
    if (!HasValueToSave()) return;
    engine::Prefs::Current().SetInt(StoredKey(), _value);
}
