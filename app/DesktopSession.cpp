// Built only with the desktop front end.
#ifdef HEROGATE_HAS_DESKTOP

#include "app/DesktopSession.h"

#include "app/GameBoot.h"

#include "devtools/DevPanel.h"
#include "enemies/OffScreenMarker.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopError.h"
#include "engine/desktop/RumbleHaptics.h"
#include "engine/prefs/Prefs.h"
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
    world_.reset();
    window_.reset();
    controllers_.reset();
}

void DesktopSession::FlushPrefs() {
    if (!world_) return;
    if (engine::Prefs* prefs = world_->FindSystem<engine::Prefs>()) prefs->Save();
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

    world_ = std::make_unique<engine::World>(engine::WorldOptions{options.seed});
    engine::World& world = *world_;
    window_->UpdateScreen(); // a new world starts from the default screen size

    // A screenshot never touches the player's saves unless a folder is named.
    dataFolder_ = options.dataDir;
    if (dataFolder_.empty() && !settings.offscreen) dataFolder_ = UserDataFolder();
    engine::Prefs::Install(world, dataFolder_.empty() ? engine::Prefs::InMemory()
                                                      : engine::Prefs::OpenFolder(dataFolder_));
    if (!dataFolder_.empty()) {
        engine::sdk::StandardSdkOptions sdk;
        sdk.dataFolder = dataFolder_;
        sdk.ads = *engine::sdk::ParseAdConnectorKind(options.ads);
        auto& backends = engine::sdk::SdkBackends::InstallStandard(world, sdk);
        if (controllers_)
            backends.SetHaptics(std::make_unique<engine::desktop::RumbleHaptics>(*controllers_));
    } else {
        // In-memory run: the recorders stand in for the kits, only the ads follow the flag.
        engine::sdk::SdkBackends::Of(world).SetAds(
            engine::sdk::MakeAdConnector(*engine::sdk::ParseAdConnectorKind(options.ads)));
    }
    if (options.level >= 0) DevPanel::StoreLevelNumbers(options.level);

    const std::string assets = AssetsFolder(options.assetsDir);
    if (!LoadGame(world, assets)) return false;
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
        rs.assetsFolder = assets;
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
    return LoadBootScene(world);
}

} // namespace app

#endif // HEROGATE_HAS_DESKTOP
