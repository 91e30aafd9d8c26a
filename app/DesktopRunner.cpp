// Built only with the desktop front end.
#ifdef HEROGATE_HAS_DESKTOP

#include "app/DesktopRunner.h"

#include "app/DesktopSession.h"
#include "app/WindowPlay.h"
#include "app/WindowShowcase.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopError.h"
#include "engine/desktop/FrameLimiter.h"
#include "engine/desktop/Screenshot.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

using engine::desktop::FrameLimiter;

constexpr float kScreenshotStep = 1.0f / 60.0f;
// Real time handed to one frame at most (after a stall or a breakpoint).
constexpr double kLongestFrame = 0.25;

// Steps the game to the wanted moment with drawing off, draws one last frame and saves it as a
// PNG. If the game ends on the way, no picture is written and Stop supplies the exit code.
int TakeScreenshot(const Options& options, DesktopSession& session) {
    GameSession& game = session.game();
    engine::World& world = session.world();
    auto& renderer = session.renderer();
    // Frames on a simulated clock; only the last one is drawn. With --autoplay the bot plays
    // meanwhile, so the picture shows a game in progress.
    renderer.enabled = false;
    const double at = options.at;
    if (!options.show.empty()) {
        // The boot scene opens the game scene, whose first level comes up a frame later.
        std::string error;
        bool opened = false;
        // The window is tried again after each of up to ten frames, since it may not be there to
        // open yet; the message printed on failure is from the last try.
        for (int frame = 0; frame < 10 && !opened; ++frame) {
            if (!game.Frame(kScreenshotStep)) return game.Stop();
            opened = OpenWindow(world, options.show, error);
        }
        if (!opened) {
            std::fprintf(stderr, "herogate: --show %s: %s\n", options.show.c_str(), error.c_str());
            return 1;
        }
    }
    // Runs the whole steps that fit before the moment. From a clock at zero, 0.04 s takes two
    // steps to 0.0333 and leaves about 0.0067 for the last frame. The small margin keeps rounding
    // from turning a full step into a leftover.
    while (world.time().unscaledTime + kScreenshotStep < at + 1e-6)
        if (!game.Frame(kScreenshotStep)) return game.Stop();
    // Opening a window may have taken the clock past the moment already; the last frame then has a
    // length of zero.
    float last = static_cast<float>(std::max(0.0, at - world.time().unscaledTime));
    renderer.enabled = true;
    if (!game.Frame(last)) return game.Stop();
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
    return game.Stop();
}

// Plays in real time until the player quits or the game ends; both ways out go through Stop for
// the exit code.
int PlayInWindow(const Options& options, DesktopSession& session) {
    WindowPlay play(options, session);
    FrameLimiter limiter;
    double last = FrameLimiter::Now();
    while (!play.quitRequested()) {
        play.HandleEvents();
        const double now = FrameLimiter::Now();
        if (play.paused()) {
            last = now; // the time away is not the game's
            continue;
        }
        // After a stall of 2 s the game advances 0.25 s and the other 1.75 s are dropped, because
        // the next delta is measured from now.
        const double delta = std::min(now - last, kLongestFrame);
        last = now;
        if (!play.Frame(delta)) break;
        // The rate is read again after every frame, so a change made while playing takes effect at
        // once.
        limiter.SetTargetFrameRate(play.targetFrameRate());
        FrameLimiter::Sleep(limiter.Pace(FrameLimiter::Now()));
    }
    return session.game().Stop();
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
    // An empty option leaves both insets at zero; "120" alone or "-5,0" is refused.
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
    // Stays 1 when the session fails to start; the session has printed the reason by then.
    int code = 1;
    {
        // The inner block destroys the session, with its window and controllers, before SDL itself
        // is shut down.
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
