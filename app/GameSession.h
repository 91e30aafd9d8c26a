// GameSession: one run of the game, driven a frame at a time by whatever hosts it (the window's
// loop, the headless runner, a test, a browser's animation frame, a phone's display link):
// Start, then Frame for each frame the host has, then Stop.
//
// Who plays and when the run ends follow the options: headless, the bot's levels (--autoplay),
// the recorded frames (--replay) or the simulated seconds end it, and --record writes the run;
// in a window or a picture the game, with the bot if asked, plays until the host stops.
#pragma once

#include "app/Options.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace app {

class AutoplayRunner;
class ReplayRunner;
class RunRecorder;

class GameSession {
public:
    // The host's own parts (renderer, sound, device backends), installed once the stored data,
    // the outside kits and the assets are in and before the boot scene loads. False, after a
    // line on stderr, when the host cannot run the game.
    using HostSetup = std::function<bool(engine::World&)>;

    // `dataFolder` holds the stored preferences and the kits' files; "" keeps them in memory
    // (a replay always does). The run's lines go to `out`.
    GameSession(Options options, std::string dataFolder, std::FILE* out = stdout);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Builds the world and loads the boot scene. False, after a line on stderr, when the game
    // cannot be had; Stop() then gives the exit code.
    bool Start(const HostSetup& host = {});
    // One frame of `delta` seconds (a replay runs its recorded ones instead). False once the
    // run is over: it reached its end, or failed (said on stderr). Does nothing then.
    bool Frame(float delta);
    bool running() const { return running_; }
    // Ends the run: the closing lines of a finished run, the recording written, the stored
    // preferences saved. Returns the exit code; later calls return it again.
    int Stop();

    // Valid once Start has made the world.
    engine::World& world() { return *world_; }
    const std::string& dataFolder() const { return dataFolder_; }
    // Writes the stored preferences now.
    void FlushPrefs();

private:
    bool StartPlay(const HostSetup& host);
    bool StartReplay(const HostSetup& host);
    bool Over() const;
    bool Fail(int code);
    bool timed() const;
    void PrintTimedRun();

    Options options_;
    std::string dataFolder_;
    std::FILE* out_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<RunRecorder> recorder_;
    std::unique_ptr<AutoplayRunner> autoplay_;
    std::unique_ptr<ReplayRunner> replay_;
    bool started_ = false;
    bool running_ = false;
    bool stopped_ = false;
    int code_ = 0;
    uint64_t frames_ = 0;
    std::chrono::steady_clock::time_point startedAt_{};
};

} // namespace app
