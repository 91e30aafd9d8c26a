// `herogate --autoplay`: the bot plays. Headless it plays a number of levels, printing one line
// per level, a summary and the final state digest ("hash: " and 16 hex digits); the same seed
// (and a fresh data folder) gives the same lines. In a window or a picture it plays on.
#pragma once

#include "app/AutoplayBot.h"
#include "app/LevelTally.h"
#include "app/Options.h"

#include <cstdio>
#include <optional>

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

class AutoplayRunner {
public:
    // `levels`: how many the bot plays before the run ends, a line for each on `out`, counted
    // from the first level after the boot frames; none to play on with no end and no lines.
    AutoplayRunner(engine::World& world, uint64_t seed, std::optional<int> levels, std::FILE* out);
    AutoplayRunner(const AutoplayRunner&) = delete;
    AutoplayRunner& operator=(const AutoplayRunner&) = delete;

    // Queues the bot's input for the coming frame (or gives up on a level past its cap).
    // False, after a line on stderr, when the run cannot go on.
    bool BeforeFrame();
    // After the frame: prints the levels that ended. True once every level has been played.
    bool AfterFrame();
    bool finished() const;
    // "autoplay: N levels, ..." and the "hash: " line.
    void PrintSummary() const;

private:
    engine::World& world_;
    uint64_t seed_;
    std::optional<int> levels_;
    std::FILE* out_;
    AutoplayBot bot_;
    std::optional<LevelTally> tally_;
    double budget_ = 0;
};

// Plays `options.levels` on a booted world (the game scene up) and writes the lines to `out`,
// recording the frames when `recorder` is set. Returns the exit code: 0 when every level ran to
// its end (won, lost or timed out).
int PlayLevels(engine::World& world, const Options& options, std::FILE* out,
               RunRecorder* recorder = nullptr);

} // namespace app
