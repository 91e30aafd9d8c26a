/*
 * Keeps level progress as ints in the current preference store. The three setters share
 * WriteAndFlush, while the getters read directly. Key names come from
 * Constants::PreferenceKeyNames but defaults from StoredKeys, so the two have to be kept in step.
 */
#include "framework/Statistics.h"

#include "engine/prefs/Prefs.h"
#include "framework/Constants.h"
#include "framework/StoredKeys.h"

namespace {
using Keys = Constants::PreferenceKeyNames;

// Flushes once per call, so changing the level number and the level index takes two flushes, and a
// stop between them can leave only the first one stored.
void WriteAndFlush(std::string_view key, int value) {
    engine::Prefs& prefs = engine::Prefs::Current();
    prefs.SetInt(key, value);
    prefs.Save();
}
} // namespace

int Statistics::PlayerLevel() {
    return engine::Prefs::Current().GetInt(Keys::PLAYER_LEVEL, StoredKeys::LevelDefault);
}
void Statistics::SetPlayerLevel(int value) {
    WriteAndFlush(Keys::PLAYER_LEVEL, value);
}

int Statistics::CurrentLevelNumber() {
    return engine::Prefs::Current().GetInt(Keys::CURRENT_LEVEL_NUMBER,
                                           StoredKeys::CurrentLevelNumberDefault);
}
void Statistics::SetCurrentLevelNumber(int value) {
    WriteAndFlush(Keys::CURRENT_LEVEL_NUMBER, value);
}

bool Statistics::AllLevelsCompleted() {
    return engine::Prefs::Current().GetInt(Keys::ALL_LEVELS_COMPLETED,
                                           StoredKeys::AllLevelsCompletedDefault) == 1;
}
void Statistics::SetAllLevelsCompleted(bool value) {
    WriteAndFlush(Keys::ALL_LEVELS_COMPLETED, value ? 1 : 0);
}
