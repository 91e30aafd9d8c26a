// WindowPlay: the game played in a window, one frame at a time: the window's and the system's
// events in, the developer panel and the demo ad card over the game, the game session's frame,
// the sound, the picture presented. The host's loop (or a browser's animation frame) calls
// HandleEvents, then Frame while not paused; pacing is the host's.
#pragma once

#include "app/DesktopSession.h"
#include "devtools/DevPanel.h"
#include "devtools/FrameRateCounter.h"
#include "devtools/FreeFlyCamera.h"
#include "engine/desktop/AppLifecycle.h"
#include "engine/desktop/DevPanelView.h"
#include "engine/desktop/ImGuiLayer.h"
#include "engine/desktop/SdlInput.h"

#include <memory>

namespace engine::sdk {
class DemoAdConnector;
}

namespace app {

class WindowPlay {
public:
    // On a started session; finds the demo ad connector once, when the run has it.
    WindowPlay(const Options& options, DesktopSession& session);
    WindowPlay(const WindowPlay&) = delete;
    WindowPlay& operator=(const WindowPlay&) = delete;

    // Takes the waiting events (while minimised, waits for one a while instead).
    void HandleEvents();
    bool paused() const { return life_.paused(); }
    bool quitRequested() const { return life_.quitRequested(); }
    // One frame of `delta` real seconds, presented. False when the game's run has ended.
    bool Frame(double delta);
    // The frame rate the host should hold (0: the display's own, by vertical sync).
    int targetFrameRate() const;

private:
    void Resize();
    void SavePicture();

    DesktopSession& session_;
    engine::World& world_;
    engine::desktop::SdlInput input_;
    std::unique_ptr<engine::desktop::ImGuiLayer> imgui_;
    engine::desktop::AppLifecycle life_;
    DevPanel panel_;
    FreeFlyCamera flyer_;
    FrameRateCounter counter_;
    engine::desktop::DevPanelModel model_;
    // Owned by the world's kits for the whole run; none without the demo connector.
    engine::sdk::DemoAdConnector* demo_ = nullptr;
    double quitAt_ = 0;
    bool savePicture_ = false;
    int pictures_ = 0;
};

} // namespace app
