/*
 * Moves a string between the inherited _value and the preference store under StoredKey().
 */
#include "framework/StringDataValueSavable.h"

#include "engine/prefs/Prefs.h"

void StringDataValueSavable::Load() {
    DataValueSavable::Load();
    _value = engine::Prefs::Current().GetString(StoredKey(), "");
}

void StringDataValueSavable::Save() {
    // With nothing to save, the stored string is left as it was.
    if (!HasValueToSave()) return;
    engine::Prefs::Current().SetString(StoredKey(), _value);
}
