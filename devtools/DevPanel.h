// DevPanel: what the developer panel does with the game: lists the levels of the running game
// scene's level manager and plays the one picked. A pick stores the numbers a player would
// have on reaching that level (the level index, and the one-based level shown to the player),
// then has the level manager load that list entry.
#pragma once

#include "engine/core/Ref.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"

#include <string>
#include <vector>

namespace engine {
class World;
}

class DevPanel {
public:
    explicit DevPanel(engine::World& world) : world_(world) {}

    // The game scene's level manager; null while there is none (the boot scene).
    LevelManager* levelManager();
    // The names of the listed level templates, in list order.
    std::vector<std::string> LevelNames();
    // The list entry playing, -1 when unknown.
    int currentLevel();
    // False (and nothing stored) without a level manager or for an index off the list.
    bool PickLevel(int index);
    // Shows or hides the game's own developer window (its hide-all control). False without one.
    bool ShowGameDevWindow(bool shown);
    bool gameDevWindowShown() const;
    // Stores "CurrentLevelNumber" = index and "Level" = index + 1, both flushed.
    static void StoreLevelNumbers(int index);

private:
    engine::World& world_;
    engine::Ref<LevelManager> manager_;
    int picked_ = -1;
    engine::Ref<Level> pickedLevel_;
};
