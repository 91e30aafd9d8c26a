// `herogate --headless --autoplay`: boots the game and lets the bot play a number of levels,
// printing one line per level, a summary and the final state digest ("hash: " and 16 hex
// digits). The same seed (and a fresh data folder) gives the same lines.
#pragma once

#include "app/Options.h"

#include <cstdio>

namespace engine {
class World;
}

namespace app {

class RunRecorder;

// Simulated seconds after which a level that is neither won nor lost ends as a timeout.
inline constexpr double kAutoplayLevelCap = 300.0;
// Frames the boot scene's loader takes to open the game scene with its first level.
inline constexpr int kBootFrames = 2;
// The frame delta of headless runs.
inline constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Plays on a booted world (the game scene up) and writes the lines to `out`, recording the
// frames when `recorder` is set. Returns the exit code: 0 when every level ran to its end (won,
// lost or timed out).
int PlayLevels(engine::World& world, const Options& options, std::FILE* out,
               RunRecorder* recorder = nullptr);

} // namespace app
