// Built only with the desktop front end.
#ifdef HEROGATE_HAS_DESKTOP

#include "app/DesktopSession.h"

#include "app/GameBoot.h"

#include "enemies/OffScreenMarker.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopError.h"
#include "engine/desktop/RumbleHaptics.h"
#include "engine/sdk/Links.h"
#include "engine/sdk/SdkBackends.h"
#include "ui/privacy/PrivacyGate.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace app {

namespace {

std::string UserDataFolder() {
    char* path = SDL_GetPrefPath("Herogate", "Herogate");
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
}

// The enemies' off-screen markers that are switched on, for the renderer's edge arrows.
engine::desktop::MarkerSource EnemyMarkers(engine::World& world) {
    auto found = std::make_shared<std::vector<My::Characters::Enemy::OffScreenMarker*>>();
    found->reserve(256);
    return [&world, found](std::vector<engine::desktop::ScreenMarker>& out) {
        found->clear();
        world.activeScene().FindObjectsOfType(*found);
        for (auto* m : *found)
            if (m->isActiveAndEnabled()) out.push_back({m->transform().position(), m->arrowColor});
    };
}

} // namespace

DesktopSession::DesktopSession(const Options& options, const SessionSettings& settings) {
    failed_ = !Start(options, settings);
}

DesktopSession::~DesktopSession() {
    // The sound device pulls from the world's mixer; the world (and its renderer) needs the
    // GL context; the window goes after it.
    audio_.reset();
    game_.reset();
    window_.reset();
    controllers_.reset();
}

bool DesktopSession::Start(const Options& options, const SessionSettings& settings) {
    engine::desktop::WindowSettings ws;
    ws.width = settings.width;
    ws.height = settings.height;
    ws.fullscreen = options.fullscreen && !settings.offscreen;
    ws.hidden = settings.offscreen;
    ws.vsync = !settings.offscreen;
    try {
        if (!settings.offscreen)
            controllers_ = std::make_unique<engine::desktop::GameControllers>();
        if (settings.offscreen) engine::desktop::DesktopWindow::UseOffscreenDriver();
        try {
            window_ = std::make_unique<engine::desktop::DesktopWindow>(ws);
        } catch (const engine::desktop::DesktopError&) {
            if (!settings.offscreen) throw;
            // No EGL here: try the machine's own display (an X server or Xvfb), hidden.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
            window_ = std::make_unique<engine::desktop::DesktopWindow>(ws);
        }
    } catch (const engine::desktop::DesktopError& e) {
        std::fprintf(stderr, "herogate: %s\n", e.what());
        return false;
    }

    // A screenshot never touches the player's saves unless a folder is named.
    std::string data = options.dataDir;
    if (data.empty() && !settings.offscreen) data = UserDataFolder();
    game_ = std::make_unique<GameSession>(options, data);
    return game_->Start(
        [&](engine::World& world) { return InstallDesktop(world, options, settings); });
}

bool DesktopSession::InstallDesktop(engine::World& world, const Options& options,
                                    const SessionSettings& settings) {
    window_->UpdateScreen(); // a new world starts from the default screen size
    // In memory the recorders stand in for every kit; on disk the pad's rumble is the haptics.
    if (controllers_ && !game_->dataFolder().empty())
        engine::sdk::SdkBackends::Of(world).SetHaptics(
            std::make_unique<engine::desktop::RumbleHaptics>(*controllers_));
    if (!settings.offscreen && !options.mute) {
        try {
            audio_ = std::make_unique<engine::desktop::SdlAudioOutput>(
                engine::audio::AudioSystem::Of(world));
        } catch (const engine::desktop::DesktopError& e) {
            engine::Log::Warning(std::string(e.what()) + "; playing without sound");
        }
    }
    try {
        engine::desktop::RendererSettings rs;
        rs.assetsFolder = AssetsFolder(options.assetsDir);
        renderer_ = &engine::desktop::Renderer::Install(world, window_->gl(), rs);
        renderer_->SetMarkerSource(EnemyMarkers(world));
    } catch (const engine::desktop::DesktopError& e) {
        std::fprintf(stderr, "herogate: cannot start the renderer: %s\n", e.what());
        return false;
    }
    // A player's first launch asks for the privacy terms; pictures and the bot never wait for
    // them (the bot accepts).
    UI::PrivacyGate::askOnLaunch = !settings.offscreen && !options.autoplay;
    engine::sdk::Links::Of(world).opener = [](const std::string& url) {
        return SDL_OpenURL(url.c_str()) == 0;
    };
    return true;
}

} // namespace app

#endif // HEROGATE_HAS_DESKTOP
