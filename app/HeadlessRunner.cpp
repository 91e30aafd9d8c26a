#include "app/HeadlessRunner.h"

#include "app/AutoplayRunner.h"
#include "app/DataFolder.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/SdkBackends.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// The bot plays from a fresh store unless a folder is named, so a demo neither starts from nor
// changes the player's own progress. The folder goes when the run ends.
class ScratchFolder {
public:
    explicit ScratchFolder(uint64_t seed) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            fs::path p =
                base /
                ("herogate-autoplay-" + std::to_string(seed) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
                 std::to_string(attempt));
            if (fs::create_directory(p, ec)) path_ = p.string();
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

int RunHeadless(const Options& options) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    std::unique_ptr<ScratchFolder> scratch;
    std::string data = options.dataDir;
    if (data.empty() && options.autoplay) {
        scratch = std::make_unique<ScratchFolder>(options.seed);
        if (scratch->path().empty()) {
            std::fprintf(stderr, "herogate: cannot make a scratch data folder for the bot\n");
            return 1;
        }
        data = scratch->path();
    }
    if (data.empty()) data = DefaultDataFolder();
    engine::World world(engine::WorldOptions{options.seed});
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
    if (options.autoplay) {
        // The loader opens the game scene, whose first level then starts.
        world.Frame(dt);
        world.Frame(dt);
        try {
            return PlayLevels(world, options, stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "herogate: autoplay stopped: %s\n", e.what());
            return 1;
        }
    }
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
