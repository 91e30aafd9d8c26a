// DesktopSession: one run of the game in a window (or an offscreen one for a screenshot): the
// window and its GL context, the world with the stored preferences, the outside-kit backends,
// the game's assets and the renderer, set up in that order and torn down in reverse.
#pragma once

#include "app/Options.h"
#include "engine/core/World.h"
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

    bool failed() const { return failed_; }
    engine::World& world() { return *world_; }
    engine::desktop::DesktopWindow& window() { return *window_; }
    engine::desktop::Renderer& renderer() { return *renderer_; }
    engine::desktop::GameControllers* controllers() { return controllers_.get(); }
    // The sound device; none for a screenshot, with --mute, or when no device opens.
    engine::desktop::SdlAudioOutput* audio() { return audio_.get(); }
    // Where prefs and analytics go ("" for a store in memory).
    const std::string& dataFolder() const { return dataFolder_; }
    // Writes the stored preferences now.
    void FlushPrefs();

private:
    bool Start(const Options& options, const SessionSettings& settings);

    bool failed_ = false;
    std::string dataFolder_;
    std::unique_ptr<engine::desktop::GameControllers> controllers_;
    std::unique_ptr<engine::desktop::DesktopWindow> window_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::desktop::SdlAudioOutput> audio_;
    engine::desktop::Renderer* renderer_ = nullptr;
};

} // namespace app
