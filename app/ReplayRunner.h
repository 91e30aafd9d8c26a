// `herogate --replay FILE`: plays a recording back on a world set up as the recording's was,
// injecting its input events and frame deltas, checking the state digest wherever the file has
// one, and printing the same level lines, summary and "hash: " line as the recorded run.
#pragma once

#include "app/LevelTally.h"
#include "app/ReplayFile.h"

#include <cstdio>
#include <optional>
#include <string>

namespace engine {
class World;
class InputSystem;
} // namespace engine

namespace app {

class ReplayRunner {
public:
    // On a world whose boot scene is loaded and no frame has run.
    ReplayRunner(engine::World& world, ReplayFile replay, std::string fileName, std::FILE* out);
    ReplayRunner(const ReplayRunner&) = delete;
    ReplayRunner& operator=(const ReplayRunner&) = delete;

    // Injects the coming frame's recorded input and sets its recorded delta. False, after a
    // line on stderr, when an input does not fit this game (exit code 2).
    bool BeforeFrame(float& delta);
    // Checks the digest where the file has one. False, after a line on stderr, when the run
    // went another way (exit code 1).
    bool AfterFrame();
    // Every recorded frame has run.
    bool ended() const;
    // The summary or the "hash: " line, and the final digest against the recorded one.
    // Returns 0 when the run ended in the recorded state, else 1 (said on stderr).
    int Finish() const;

private:
    engine::World& world_;
    engine::InputSystem& input_;
    ReplayFile replay_;
    std::string fileName_;
    std::FILE* out_;
    bool bot_;
    std::optional<LevelTally> tally_;
    size_t nextInput_ = 0, nextDelta_ = 0, nextCheck_ = 0;
};

// A world set up as the recording's: its screen and stored preferences (in memory only: a
// replay never touches saved data), recorders for the outside kits and the recorded ad
// connector. Before the assets are loaded.
void PrepareReplayWorld(engine::World& world, const ReplayFile& replay);

} // namespace app
