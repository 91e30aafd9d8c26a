// DesktopSession: one run of the game in a window (or an offscreen one for a screenshot): the
// window and its GL context, the game's session with its world, stored data and kits, and the
// desktop's parts of it (the renderer, the sound device, rumble), set up in that order and torn
// down in reverse.
#pragma once

#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/GameControllers.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/SdlAudioOutput.h"

#include <memory>
#include <string>

namespace app {

struct SessionSettings {
    int width = 540, height = 960;
    bool offscreen = false; // a hidden window, for a screenshot
};

class DesktopSession {
public:
    // Prints what went wrong and sets failed() when the window, the assets or the boot scene
    // cannot be had.
    DesktopSession(const Options& options, const SessionSettings& settings);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool failed() const { return failed_; }
    GameSession& game() { return *game_; }
    engine::World& world() { return game_->world(); }
    engine::desktop::DesktopWindow& window() { return *window_; }
    engine::desktop::Renderer& renderer() { return *renderer_; }
    engine::desktop::GameControllers* controllers() { return controllers_.get(); }
    // The sound device; none for a screenshot, with --mute, or when no device opens.
    engine::desktop::SdlAudioOutput* audio() { return audio_.get(); }
    // Where prefs and analytics go ("" for a store in memory).
    const std::string& dataFolder() const { return game_->dataFolder(); }

private:
    bool Start(const Options& options, const SessionSettings& settings);
    bool InstallDesktop(engine::World& world, const Options& options,
                        const SessionSettings& settings);

    bool failed_ = false;
    std::unique_ptr<engine::desktop::GameControllers> controllers_;
    std::unique_ptr<engine::desktop::DesktopWindow> window_;
    std::unique_ptr<GameSession> game_;
    std::unique_ptr<engine::desktop::SdlAudioOutput> audio_;
    engine::desktop::Renderer* renderer_ = nullptr;
};

} // namespace app
