// Every key the game keeps in the stored preferences, with its default. Int and bool values are
// stored as ints (bool: 1 = true, 0 = false). Keys marked "flushed" are followed at once by an
// explicit Save() of the store.
#pragma once

#include <string>
#include <string_view>

class StoredKeys {
public:
    StoredKeys() = delete;

    // Statistics (flushed).
    static constexpr std::string_view Level = "Level";                           // int, 1
    static constexpr std::string_view CurrentLevelNumber = "CurrentLevelNumber"; // int, 0
    static constexpr std::string_view AllLevelsCompleted = "AllLevelsCompleted"; // int 0/1, 0
    static constexpr int LevelDefault = 1;
    static constexpr int CurrentLevelNumberDefault = 0;
    static constexpr int AllLevelsCompletedDefault = 0;

    // Settings.
    static constexpr std::string_view Vibration = "Vibration"; // int 0/1, 1
    static constexpr int VibrationDefault = 1;
    // The sound and music switches of the settings panel: int 0/1, 1.
    static constexpr std::string_view SoundEnabled = "SoundEnabled";
    static constexpr std::string_view MusicEnabled = "MusicEnabled";
    static constexpr int SoundEnabledDefault = 1;
    static constexpr int MusicEnabledDefault = 1;

    // Saved values: "DataValue " + the value's key (note the blank); int 0, float 0, string "".
    static constexpr std::string_view DataValuePrefix = "DataValue ";
    static constexpr std::string_view MoneyDataKey = "MoneyDataKey";
    static std::string DataValue(std::string_view saveKey) {
        return std::string(DataValuePrefix) + std::string(saveKey);
    }

    // Hero pools: the pool asset's name + "ClaimedCount"; int, 0.
    static constexpr std::string_view ClaimedCountSuffix = "ClaimedCount";
    static std::string ClaimedCount(std::string_view poolName) {
        return std::string(poolName) + std::string(ClaimedCountSuffix);
    }

    // Tutorial wave: the text "Tutorial" once the tutorial has ended; absent reads as "".
    static constexpr std::string_view Tutorial = "Tutorial";

    // Analytics facade.
    static constexpr std::string_view AnalyticsSessionCounter =
        "Analytics_SessionCounter"; // int, 0
    static constexpr std::string_view AnalyticsTotalLevelStartCounter =
        "Analytics_TotalLevelStartCounter"; // int, 0
    static constexpr std::string_view AnalyticsLevelIncrementalNumber =
        "Analytics_LevelIncrementalNumber"; // int, 0
    static constexpr std::string_view AnalyticsLevelPreviousNumber =
        "Analytics_LevelPreviousNumber"; // string, ""
};
