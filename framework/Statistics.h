// Level progress in the stored preferences. Every read goes to the store, every write is
// followed by an explicit flush; nothing is cached.
#pragma once

class Statistics {
public:
    Statistics() = delete;

    // The one-based level number shown to the player (default 1).
    static int PlayerLevel();
    static void SetPlayerLevel(int value);
    // The zero-based index into the level list (default 0).
    static int CurrentLevelNumber();
    static void SetCurrentLevelNumber(int value);
    // True once the last level of the list has been won (stored 1; anything else reads false).
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);
};
