#include "app/HeadlessRunner.h"

#include "app/AutoplayRunner.h"
#include "app/DataFolder.h"
#include "app/GameBoot.h"
#include "app/ReplayRunner.h"
#include "app/RunRecorder.h"
#include "devtools/DevPanel.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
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

ReplayFile RecordingStart(engine::World& world, const Options& options,
                          const engine::Prefs& prefs) {
    ReplayFile start;
    start.seed = options.seed;
    start.ads = options.ads;
    start.autoplayLevels = options.autoplay ? options.levels : 0;
    start.screenWidth = engine::Screen::width();
    start.screenHeight = engine::Screen::height();
    start.screenDpi = engine::Screen::dpi();
    start.frameDelta = kHeadlessFrame;
    start.prefs = SnapshotPrefs(prefs, GameStoredKeys(world));
    return start;
}

// A replay plays on a store in memory set up from the file: no stored data is read or written.
int ReplayHeadless(const Options& options, std::FILE* out) {
    ReplayFile replay;
    try {
        replay = LoadReplayFile(options.replay);
    } catch (const ReplayFileError& e) {
        std::fprintf(stderr, "herogate: cannot replay %s\n", e.what());
        return 2;
    }
    if (auto kind = engine::sdk::ParseAdConnectorKind(replay.ads);
        kind && !engine::sdk::IsBuilt(*kind)) {
        std::fprintf(stderr,
                     "herogate: cannot replay %s: it was recorded with the %s ad connector, "
                     "which this build leaves out\n",
                     options.replay.c_str(), replay.ads.c_str());
        return 2;
    }
    engine::World world(engine::WorldOptions{replay.seed});
    PrepareReplayWorld(world, replay);
    if (!LoadGame(world, AssetsFolder(options.assetsDir)) || !LoadBootScene(world)) return 1;
    try {
        return ReplayLevels(world, replay, options.replay, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "herogate: replay stopped: %s\n", e.what());
        return 1;
    }
}

} // namespace

int RunHeadless(const Options& options, std::FILE* out) {
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info
                                                 : engine::LogLevel::Warning);
    if (!options.replay.empty()) return ReplayHeadless(options, out);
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
    engine::Prefs& prefs = engine::Prefs::Install(world, engine::Prefs::OpenFolder(data));
    engine::sdk::StandardSdkOptions sdk;
    sdk.dataFolder = data;
    sdk.ads =
        engine::sdk::ParseAdConnectorKind(options.ads).value_or(engine::sdk::AdConnectorKind::None);
    engine::sdk::SdkBackends::InstallStandard(world, sdk);
    if (!LoadGame(world, AssetsFolder(options.assetsDir))) return 1;
    // Stored before a recording takes its snapshot, so a replay starts at the same level.
    if (options.level >= 0) DevPanel::StoreLevelNumbers(options.level);
    std::unique_ptr<RunRecorder> recorder;
    if (!options.record.empty())
        recorder = std::make_unique<RunRecorder>(world, RecordingStart(world, options, prefs));
    if (!LoadBootScene(world)) return 1;
    int code = 0;
    if (options.autoplay) {
        // The loader opens the game scene, whose first level then starts.
        for (int i = 0; i < kBootFrames; ++i)
            RunFrame(world, kHeadlessFrame, recorder.get());
        try {
            code = PlayLevels(world, options, out, recorder.get());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "herogate: autoplay stopped: %s\n", e.what());
            code = 1;
        }
    } else {
        const auto start = std::chrono::steady_clock::now();
        uint64_t frames = 0;
        while (world.time().unscaledTime < options.seconds) {
            RunFrame(world, kHeadlessFrame, recorder.get());
            ++frames;
        }
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(out, "headless: %llu frames, %.1f simulated s in %.3f wall s (scene \"%s\")\n",
                     static_cast<unsigned long long>(frames), world.time().unscaledTime, wall,
                     world.activeScene().name().c_str());
        std::fprintf(out, "hash: %s\n",
                     engine::FormatStateHash(engine::HashWorldState(world)).c_str());
    }
    if (recorder) {
        try {
            recorder->Save(options.record);
        } catch (const ReplayFileError& e) {
            std::fprintf(stderr, "herogate: cannot save the recording: %s\n", e.what());
            return 1;
        }
    }
    return code;
}

} // namespace app
