// `herogate --replay FILE`: plays a recording back on a world set up as the recording's was,
// injecting its input events and frame deltas, checking the state digest wherever the file has
// one, and printing the same level lines, summary and "hash: " line as the recorded run.
#pragma once

#include "app/ReplayFile.h"

#include <cstdio>
#include <string>

namespace engine {
class World;
}

namespace app {

// On a world whose boot scene is loaded and no frame has run. Returns 0 when the run went the
// recorded way to its end, 1 when it went another way (said on stderr), 2 when the file's inputs
// do not fit this game.
int ReplayLevels(engine::World& world, const ReplayFile& replay, const std::string& fileName,
                 std::FILE* out);

// A world set up as the recording's: its screen and stored preferences (in memory only: a
// replay never touches saved data), recorders for the outside kits and the recorded ad
// connector. Before the assets are loaded.
void PrepareReplayWorld(engine::World& world, const ReplayFile& replay);

} // namespace app
