// Constant tables of the game.
#pragma once

#include <string_view>

class Constants {
public:
    // The stored-preference keys of Statistics.
    class PreferenceKeyNames {
    public:
        static constexpr std::string_view PLAYER_LEVEL = "Level";
        static constexpr std::string_view CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
        static constexpr std::string_view ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
    };
    class LayersIds {
    public:
        static constexpr int NAME_OBJECT_ID = 8;
    };
};
