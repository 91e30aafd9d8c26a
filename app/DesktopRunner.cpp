// Built only with the desktop front end.
#ifdef HEROGATE_HAS_DESKTOP

#include "app/DesktopRunner.h"

#include "app/AutoplayBot.h"
#include "app/DesktopSession.h"
#include "app/WindowShowcase.h"
#include "devtools/DevPanel.h"
#include "devtools/FrameRateCounter.h"
#include "devtools/FreeFlyCamera.h"
#include "engine/core/Log.h"
#include "engine/desktop/AdCardView.h"
#include "engine/desktop/AppLifecycle.h"
#include "engine/desktop/DesktopError.h"
#include "engine/desktop/DevPanelView.h"
#include "engine/desktop/FrameLimiter.h"
#include "engine/desktop/ImGuiLayer.h"
#include "engine/desktop/Screenshot.h"
#include "engine/desktop/SdlInput.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/sdk/DemoAdConnector.h"
#include "engine/sdk/SdkBackends.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace app {

namespace {

using engine::desktop::FrameLimiter;

constexpr float kScreenshotStep = 1.0f / 60.0f;
// Real time handed to one frame at most (after a stall or a breakpoint).
constexpr double kLongestFrame = 0.25;

// The demo connector when this build has it and the run uses it: its card is drawn over the game
// and takes the mouse while it shows.
engine::sdk::DemoAdConnector* DemoAds(engine::World& world) {
#if HEROGATE_HAS_DEMO_ADS
    return dynamic_cast<engine::sdk::DemoAdConnector*>(&engine::sdk::SdkBackends::Of(world).ads());
#else
    (void)world;
    return nullptr;
#endif
}

int TakeScreenshot(const Options& options, DesktopSession& session) {
    engine::World& world = session.world();
    auto& renderer = session.renderer();
    // Frames on a simulated clock; only the last one is drawn. With --autoplay the bot plays
    // meanwhile, so the picture shows a game in progress.
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(world, options.seed);
    renderer.enabled = false;
    const double at = options.at;
    if (!options.show.empty()) {
        // The boot scene opens the game scene, whose first level comes up a frame later.
        std::string error;
        bool opened = false;
        for (int frame = 0; frame < 10 && !opened; ++frame) {
            world.Frame(kScreenshotStep);
            opened = OpenWindow(world, options.show, error);
        }
        if (!opened) {
            std::fprintf(stderr, "herogate: --show %s: %s\n", options.show.c_str(), error.c_str());
            return 1;
        }
    }
    while (world.time().unscaledTime + kScreenshotStep < at + 1e-6) {
        if (bot) bot->Update();
        world.Frame(kScreenshotStep);
    }
    float last = static_cast<float>(std::max(0.0, at - world.time().unscaledTime));
    renderer.enabled = true;
    if (bot) bot->Update();
    world.Frame(last);
    auto& window = session.window();
    auto pixels = engine::desktop::ReadFramebuffer(window.drawableWidth(), window.drawableHeight());
    try {
        engine::desktop::WritePng(options.screenshot, pixels);
    } catch (const engine::desktop::DesktopError& e) {
        std::fprintf(stderr, "herogate: %s\n", e.what());
        return 1;
    }
    std::printf("screenshot: %s (%d x %d, %.2f s, scene \"%s\", %s on %s)\n",
                options.screenshot.c_str(), pixels.width, pixels.height, world.time().unscaledTime,
                world.activeScene().name().c_str(), window.gl().renderer.c_str(),
                engine::desktop::DesktopWindow::VideoDriver().c_str());
    return 0;
}

bool IsScreenshotKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12;
}

// F12: the frame as drawn (panel included) into the data folder, or the working folder.
void SaveWindowPicture(DesktopSession& session, int& count) {
    auto& window = session.window();
    auto pixels = engine::desktop::ReadFramebuffer(window.drawableWidth(), window.drawableHeight());
    std::string folder = session.dataFolder().empty() ? "." : session.dataFolder();
    std::string path = folder + "/herogate-" + std::to_string(++count) + ".png";
    try {
        engine::desktop::WritePng(path, pixels);
        engine::Log::Warning("Saved the window's picture to " + path);
    } catch (const engine::desktop::DesktopError& e) {
        engine::Log::Warning(e.what());
    }
}

bool IsPanelKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat &&
           (e.key.keysym.scancode == SDL_SCANCODE_F1 ||
            e.key.keysym.scancode == SDL_SCANCODE_GRAVE);
}

int PlayInWindow(const Options& options, DesktopSession& session) {
    engine::World& world = session.world();
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(world, options.seed);
    engine::desktop::SdlAudioOutput* audio = session.audio();
    const double quitAt = options.quitAfter > 0 ? FrameLimiter::Now() + options.quitAfter : 0;
    auto& window = session.window();
    engine::desktop::SdlInput input(world.System<engine::InputSystem>(), session.controllers());
    auto resize = [&] {
        window.UpdateScreen();
        input.SetWindowSize(window.windowWidth(), window.windowHeight(), window.drawableWidth(),
                            window.drawableHeight());
    };
    resize();
    if (session.controllers()) session.controllers()->OpenAttached();

    std::unique_ptr<engine::desktop::ImGuiLayer> imgui;
    try {
        imgui = std::make_unique<engine::desktop::ImGuiLayer>(window);
    } catch (const engine::desktop::DesktopError& e) {
        engine::Log::Warning(std::string(e.what()) + "; playing without the developer panel");
    }
    engine::desktop::AppLifecycle life;
    life.onFlush = [&] { session.FlushPrefs(); };
    DevPanel panel(world);
    FreeFlyCamera flyer(world);
    FrameRateCounter counter;
    engine::desktop::DevPanelModel model;
    model.rendererName = window.gl().renderer;
    model.pickLevel = [&](int index) { panel.PickLevel(index); };
    FrameLimiter limiter;

    double last = FrameLimiter::Now();
    double present = 0;
    bool savePicture = false;
    int pictures = 0;
    while (!life.quitRequested()) {
        SDL_Event e;
        // While minimised, sleep in the event queue instead of running frames.
        bool got = life.paused() ? SDL_WaitEventTimeout(&e, 200) == 1 : SDL_PollEvent(&e) == 1;
        bool cardUp = false;
        if (auto* demo = DemoAds(world)) cardUp = demo->card().showing;
        while (got) {
            if (!life.Handle(e)) {
                bool panelTook = false;
                if (IsPanelKey(e)) {
                    model.open = !model.open;
                    panelTook = true;
                } else if (IsScreenshotKey(e)) {
                    savePicture = true;
                    panelTook = true;
                } else if (imgui) {
                    panelTook = imgui->ProcessEvent(e);
                }
                input.SetMouseEnabled(!cardUp && !(imgui && imgui->wantsMouse()));
                input.SetKeyboardEnabled(!(imgui && imgui->wantsKeyboard()));
                if (!panelTook) input.Handle(e);
            }
            got = SDL_PollEvent(&e) == 1;
        }
        if (life.TakeResized()) resize();
        if (quitAt > 0 && FrameLimiter::Now() >= quitAt) life.RequestQuit();
        // Silent while minimised or in the background.
        if (audio) audio->SetPaused(life.paused());
        if (life.paused()) {
            last = FrameLimiter::Now(); // the time away is not the game's
            continue;
        }

        const double now = FrameLimiter::Now();
        const double delta = std::min(now - last, kLongestFrame);
        last = now;
        if (imgui) {
            imgui->BeginFrame();
            if (model.open) {
                model.levels = panel.LevelNames();
                model.currentLevel = panel.currentLevel();
            }
            model.figures = counter.figures();
            engine::desktop::DevPanelView::Draw(model);
#if HEROGATE_HAS_DEMO_ADS
            if (auto* demo = DemoAds(world)) engine::desktop::AdCardView::Draw(*demo);
#endif
        }
        if (bot) bot->Update();
        if (model.freeCamera != flyer.active() && !flyer.SetActive(model.freeCamera))
            model.freeCamera = false;
        flyer.Fly(static_cast<float>(delta));
        if (model.gameDevWindow != panel.gameDevWindowShown() &&
            !panel.ShowGameDevWindow(model.gameDevWindow))
            model.gameDevWindow = false;
        session.renderer().sceneView = static_cast<engine::desktop::SceneView>(model.sceneView);
        world.Frame(static_cast<float>(delta));
        if (audio) audio->Pump();
        const double drawn = FrameLimiter::Now();
        if (imgui) imgui->EndFrame();
        if (savePicture) {
            SaveWindowPicture(session, pictures);
            savePicture = false;
        }
        window.Swap();
        present = FrameLimiter::Now() - drawn;
        counter.AddFrame(delta, world.lastFrameTimings(), present);

        limiter.SetTargetFrameRate(world.targetFrameRate > 0 ? world.targetFrameRate
                                   : window.vsync()          ? 0
                                                             : 60);
        FrameLimiter::Sleep(limiter.Pace(FrameLimiter::Now()));
    }
    session.FlushPrefs();
    return 0;
}

} // namespace

int RunDesktop(const Options& options) {
    SessionSettings settings;
    if (!ParseWindowSize(options.window, settings.width, settings.height)) {
        std::fprintf(stderr, "herogate: --window wants a size like 540x960, not \"%s\"\n",
                     options.window.c_str());
        return 2;
    }
    settings.offscreen = !options.screenshot.empty();
    int insetTop = 0, insetBottom = 0;
    if (!options.safeArea.empty() &&
        (std::sscanf(options.safeArea.c_str(), "%d,%d", &insetTop, &insetBottom) != 2 ||
         insetTop < 0 || insetBottom < 0)) {
        std::fprintf(stderr,
                     "herogate: --safe-area wants two pixel counts like 120,60, not \"%s\"\n",
                     options.safeArea.c_str());
        return 2;
    }
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info
                                                 : engine::LogLevel::Warning);
    int code = 1;
    {
        DesktopSession session(options, settings);
        engine::Screen::SetSafeInsets(insetTop, insetBottom);
        if (!session.failed())
            code = settings.offscreen ? TakeScreenshot(options, session)
                                      : PlayInWindow(options, session);
    }
    SDL_Quit();
    return code;
}

} // namespace app

#endif // HEROGATE_HAS_DESKTOP
