#include "app/HeadlessRunner.h"

#include "app/DataFolder.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/SdkBackends.h"

#include <chrono>
#include <cstdio>

namespace app {

int RunHeadless(const Options& options) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::World world(engine::WorldOptions{options.seed});
    const std::string data = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    engine::Prefs::Install(world, engine::Prefs::OpenFolder(data));
    engine::sdk::StandardSdkOptions sdk;
    sdk.dataFolder = data;
    sdk.ads =
        engine::sdk::ParseAdConnectorKind(options.ads).value_or(engine::sdk::AdConnectorKind::None);
    engine::sdk::SdkBackends::InstallStandard(world, sdk);
    std::string assets = options.assetsDir.empty() ? HEROGATE_ASSETS_DIR : options.assetsDir;
    try {
        world.assets().LoadFolder(assets);
    } catch (const engine::LoadError& e) {
        std::fprintf(stderr, "herogate: cannot load the game's assets: %s\n", e.what());
        return 1;
    }
    if (world.assets().sceneCount() == 0) {
        std::fprintf(stderr, "herogate: %s holds no scenes to play\n", assets.c_str());
        return 1;
    }
    try {
        world.LoadSceneNow(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "herogate: cannot load the boot scene: %s\n", e.what());
        return 1;
    }
    const float dt = 1.0f / 60.0f;
    const auto start = std::chrono::steady_clock::now();
    uint64_t frames = 0;
    while (world.time().unscaledTime < options.seconds) {
        world.Frame(dt);
        ++frames;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("headless: %llu frames, %.1f simulated s in %.3f wall s (scene \"%s\")\n",
                static_cast<unsigned long long>(frames), world.time().unscaledTime, wall,
                world.activeScene().name().c_str());
    return 0;
}

} // namespace app
