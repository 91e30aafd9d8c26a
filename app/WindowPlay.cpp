// Built only with the desktop front end.
#ifdef HEROGATE_HAS_DESKTOP

#include "app/WindowPlay.h"

#include "engine/core/Log.h"
#include "engine/desktop/AdCardView.h"
#include "engine/desktop/DesktopError.h"
#include "engine/desktop/FrameLimiter.h"
#include "engine/desktop/Screenshot.h"
#include "engine/input/InputSystem.h"
#include "engine/sdk/DemoAdConnector.h"
#include "engine/sdk/SdkBackends.h"

#include <SDL.h>

#include <string>

namespace app {

namespace {

using engine::desktop::FrameLimiter;

bool IsScreenshotKey(const SDL_Event& e) {
    // Key repeats are ignored, so holding F12 asks for one picture, not one per repeat. Scancodes
    // name the key's position, whatever the keyboard layout.
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12;
}

bool IsPanelKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat &&
           (e.key.keysym.scancode == SDL_SCANCODE_F1 ||
            e.key.keysym.scancode == SDL_SCANCODE_GRAVE);
}

// The demo connector when this build has it and the run uses it: its card is drawn over the game
// and takes the mouse while it shows.
engine::sdk::DemoAdConnector* DemoAds(engine::World& world) {
#if HEROGATE_HAS_DEMO_ADS
    // The cast gives null when the run uses another ad connector, so each use of demo_ tests it
    // first.
    return dynamic_cast<engine::sdk::DemoAdConnector*>(&engine::sdk::SdkBackends::Of(world).ads());
#else
    (void)world;
    return nullptr;
#endif
}

} // namespace

WindowPlay::WindowPlay(const Options& options, DesktopSession& session)
    : session_(session), world_(session.world()),
      input_(world_.System<engine::InputSystem>(), session.controllers()), panel_(world_),
      flyer_(world_), demo_(DemoAds(world_)) {
    // quitAt_ stays 0 when no limit was asked for, and HandleEvents takes 0 as never.
    if (options.quitAfter > 0) quitAt_ = FrameLimiter::Now() + options.quitAfter;
    Resize();
    if (session.controllers()) session.controllers()->OpenAttached();
    // The panel is optional: if its layer cannot start, imgui_ stays null and the game plays on
    // without it.
    try {
        imgui_ = std::make_unique<engine::desktop::ImGuiLayer>(session.window());
    } catch (const engine::desktop::DesktopError& e) {
        engine::Log::Warning(std::string(e.what()) + "; playing without the developer panel");
    }
    life_.onFlush = [this] { session_.game().FlushPrefs(); };
    model_.rendererName = session.window().gl().renderer;
    model_.pickLevel = [this](int index) { panel_.PickLevel(index); };
}

void WindowPlay::Resize() {
    auto& window = session_.window();
    window.UpdateScreen();
    // Both sizes are passed because on high-density displays the drawable has more pixels than the
    // window has units.
    input_.SetWindowSize(window.windowWidth(), window.windowHeight(), window.drawableWidth(),
                         window.drawableHeight());
}

void WindowPlay::HandleEvents() {
    SDL_Event e;
    // While minimised, sleep in the event queue instead of running frames.
    bool got = life_.paused() ? SDL_WaitEventTimeout(&e, 200) == 1 : SDL_PollEvent(&e) == 1;
    // Read once before the loop, so the whole batch of events sees the same answer even if a click
    // in it closes the card.
    const bool cardUp = demo_ && demo_->card().showing;
    while (got) {
        // Lifecycle events stop here; the rest go to the panel first and reach the game only if
        // the panel did not take them.
        if (!life_.Handle(e)) {
            bool panelTook = false;
            if (IsPanelKey(e)) {
                model_.open = !model_.open;
                panelTook = true;
            } else if (IsScreenshotKey(e)) {
                savePicture_ = true;
                panelTook = true;
            } else if (imgui_) {
                panelTook = imgui_->ProcessEvent(e);
            }
            // Worked out again for each event, after ImGui has seen it and before the game's input
            // does, since that event may have changed what ImGui wants.
            input_.SetMouseEnabled(!cardUp && !(imgui_ && imgui_->wantsMouse()));
            input_.SetKeyboardEnabled(!(imgui_ && imgui_->wantsKeyboard()));
            if (!panelTook) input_.Handle(e);
        }
        got = SDL_PollEvent(&e) == 1;
    }
    // Done after the queue is drained, so a burst of resize events costs one Resize.
    if (life_.TakeResized()) Resize();
    if (quitAt_ > 0 && FrameLimiter::Now() >= quitAt_) life_.RequestQuit();
    // Silent while minimised or in the background.
    if (auto* audio = session_.audio()) audio->SetPaused(life_.paused());
}

// The panel is drawn into the model first, so its changes apply to this same frame. The game then
// runs, EndFrame lays the panel over its picture, and Swap presents both.
bool WindowPlay::Frame(double delta) {
    if (imgui_) {
        imgui_->BeginFrame();
        // Level names are gathered only while the panel is open; the frame figures are kept up to
        // date either way.
        if (model_.open) {
            model_.levels = panel_.LevelNames();
            model_.currentLevel = panel_.currentLevel();
        }
        model_.figures = counter_.figures();
        engine::desktop::DevPanelView::Draw(model_);
#if HEROGATE_HAS_DEMO_ADS
        if (demo_) engine::desktop::AdCardView::Draw(*demo_);
#endif
    }
    // Acts only when the panel's wish and the camera's state differ. If the switch is refused, the
    // wish is reset, or it would be tried again every frame.
    if (model_.freeCamera != flyer_.active() && !flyer_.SetActive(model_.freeCamera))
        model_.freeCamera = false;
    flyer_.Fly(static_cast<float>(delta));
    if (model_.gameDevWindow != panel_.gameDevWindowShown() &&
        !panel_.ShowGameDevWindow(model_.gameDevWindow))
        model_.gameDevWindow = false;
    session_.renderer().sceneView = static_cast<engine::desktop::SceneView>(model_.sceneView);
    const bool going = session_.game().Frame(static_cast<float>(delta));
    if (auto* audio = session_.audio()) audio->Pump();
    // Time from here to after Swap covers the panel, any screenshot and the wait for the display;
    // it is handed to the counter apart from the world's own timings.
    const double drawn = FrameLimiter::Now();
    if (imgui_) imgui_->EndFrame();
    // Must come after EndFrame, so the panel is in the picture, and before Swap, after which the
    // back buffer's contents are undefined.
    if (savePicture_) {
        SavePicture();
        savePicture_ = false;
    }
    session_.window().Swap();
    counter_.AddFrame(delta, world_.lastFrameTimings(), FrameLimiter::Now() - drawn);
    return going;
}

int WindowPlay::targetFrameRate() const {
    // The world's own rate wins, even with vertical sync: 30 gives 30. With none set, the result
    // is 0 under vertical sync and 60 without it.
    return world_.targetFrameRate > 0 ? world_.targetFrameRate : session_.window().vsync() ? 0 : 60;
}

// F12: the frame as drawn (panel included) into the data folder, or the working folder.
void WindowPlay::SavePicture() {
    auto& window = session_.window();
    auto pixels = engine::desktop::ReadFramebuffer(window.drawableWidth(), window.drawableHeight());
    const std::string folder = session_.dataFolder().empty() ? "." : session_.dataFolder();
    // Numbers start at 1 in each run and move on even when a write fails.
    const std::string path = folder + "/herogate-" + std::to_string(++pictures_) + ".png";
    try {
        engine::desktop::WritePng(path, pixels);
        engine::Log::Warning("Saved the window's picture to " + path);
    } catch (const engine::desktop::DesktopError& e) {
        engine::Log::Warning(e.what());
    }
}

} // namespace app

#endif // HEROGATE_HAS_DESKTOP
