// `herogate --headless --autoplay`: boots the game and lets the bot play a number of levels,
// printing one line per level and a summary. The same seed (and a fresh data folder) gives the
// same lines.
#pragma once

#include "app/Options.h"

#include <cstdio>

namespace engine {
class World;
}

namespace app {

// Simulated seconds after which a level that is neither won nor lost ends as a timeout.
inline constexpr double kAutoplayLevelCap = 300.0;

// Plays on a booted world (the game scene up) and writes the lines to `out`. Returns the exit
// code: 0 when every level ran to its end (won, lost or timed out).
int PlayLevels(engine::World& world, const Options& options, std::FILE* out);

} // namespace app
