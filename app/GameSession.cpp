/*
 * Carries one run from set-up to exit code. Start builds the world in one of two ways, from the
 * options or from a replay file; both load the assets, let the host add its parts and then load
 * the boot scene. Frame steps the world once, with the bot or the replay acting before and after
 * the step, then asks whether the run has reached its end. Failures leave a non-zero exit code,
 * which Stop reads to decide whether closing lines are due before it saves the recording and the
 * preferences.
 */
#include "app/GameSession.h"

#include "app/AutoplayRunner.h"
#include "app/GameBoot.h"
#include "app/ReplayRunner.h"
#include "app/RunRecorder.h"
#include "app/StoredPrefs.h"
#include "devtools/DevPanel.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/SdkBackends.h"

#include <exception>
#include <optional>

namespace app {

namespace {

ReplayFile RecordingStart(engine::World& world, const Options& options,
                          const engine::Prefs& prefs) {
    ReplayFile start;
    start.seed = options.seed;
    start.ads = options.ads;
    // Stored as 0 without the bot, so a --levels value that had no effect does not reach the file.
    start.autoplayLevels = options.autoplay ? options.levels : 0;
    start.screenWidth = engine::Screen::width();
    start.screenHeight = engine::Screen::height();
    start.screenDpi = engine::Screen::dpi();
    // A recorder is made for headless runs alone, so the headless step stands here, not a delta
    // that Frame was given.
    start.frameDelta = kHeadlessFrame;
    start.prefs = SnapshotPrefs(prefs, GameStoredKeys(world));
    return start;
}

} // namespace

GameSession::GameSession(Options options, std::string dataFolder, std::FILE* out)
    : options_(std::move(options)), dataFolder_(std::move(dataFolder)), out_(out) {}

// Defined here because unique_ptr needs the complete types to delete what the header only
// forward-declares. Members go in reverse order, so the runners and the recorder are gone before
// the world they were given.
GameSession::~GameSession() = default;

bool GameSession::Start(const HostSetup& host) {
    bool ready = false;
    try {
        ready = options_.replay.empty() ? StartPlay(host) : StartReplay(host);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "herogate: cannot start the game: %s\n", e.what());
    }
    if (!ready) {
        // An unusable replay file has already set 2; other failures, returned or thrown, become 1.
        // As started_ stays false, Stop then returns this code and neither prints nor saves.
        if (code_ == 0) code_ = 1;
        return false;
    }
    started_ = true;
    // Taken after loading, so the wall time of a timed run leaves out the set-up.
    startedAt_ = std::chrono::steady_clock::now();
    running_ = !Over();
    return true;
}

bool GameSession::StartPlay(const HostSetup& host) {
    world_ = std::make_unique<engine::World>(engine::WorldOptions{options_.seed});
    engine::World& world = *world_;
    engine::Prefs& prefs =
        engine::Prefs::Install(world, dataFolder_.empty() ? engine::Prefs::InMemory()
                                                          : engine::Prefs::OpenFolder(dataFolder_));
    // Text that names no connector falls back to None instead of stopping the start.
    const auto ads = engine::sdk::ParseAdConnectorKind(options_.ads)
                         .value_or(engine::sdk::AdConnectorKind::None);
    if (!dataFolder_.empty()) {
        engine::sdk::StandardSdkOptions sdk;
        sdk.dataFolder = dataFolder_;
        sdk.ads = ads;
        engine::sdk::SdkBackends::InstallStandard(world, sdk);
    } else {
        // In-memory run: the recorders stand in for the kits, only the ads follow the flag.
        engine::sdk::SdkBackends::Of(world).SetAds(engine::sdk::MakeAdConnector(ads));
    }
    if (!LoadGame(world, AssetsFolder(options_.assetsDir))) return false;
    // Stored before a recording takes its snapshot, so a replay starts at the same level.
    if (options_.level >= 0) DevPanel::StoreLevelNumbers(options_.level);
    if (host && !host(world)) return false;
    // Made before the boot scene loads, so the snapshot holds the preferences as they stood before
    // that scene could change them.
    if (options_.headless && !options_.record.empty())
        recorder_ = std::make_unique<RunRecorder>(world, RecordingStart(world, options_, prefs));
    if (!LoadBootScene(world)) return false;
    // A headless bot gets a number of levels to play; elsewhere it gets no number, and --levels
    // has no say.
    if (options_.autoplay)
        autoplay_ = std::make_unique<AutoplayRunner>(
            world, options_.seed,
            options_.headless ? std::optional<int>(options_.levels) : std::nullopt, out_);
    return true;
}

// A replay plays on a store in memory set up from the file: no stored data is read or written.
bool GameSession::StartReplay(const HostSetup& host) {
    ReplayFile replay;
    try {
        replay = LoadReplayFile(options_.replay);
    } catch (const ReplayFileError& e) {
        std::fprintf(stderr, "herogate: cannot replay %s\n", e.what());
        code_ = 2;
        return false;
    }
    // Checked before a world exists, so a refused file leaves nothing half built.
    if (auto kind = engine::sdk::ParseAdConnectorKind(replay.ads);
        kind && !engine::sdk::IsBuilt(*kind)) {
        std::fprintf(stderr,
                     "herogate: cannot replay %s: it was recorded with the %s ad connector, "
                     "which this build leaves out\n",
                     options_.replay.c_str(), replay.ads.c_str());
        code_ = 2;
        return false;
    }
    // The seed comes from the file; --seed plays no part in a replay.
    world_ = std::make_unique<engine::World>(engine::WorldOptions{replay.seed});
    engine::World& world = *world_;
    PrepareReplayWorld(world, replay);
    if (!LoadGame(world, AssetsFolder(options_.assetsDir))) return false;
    if (host && !host(world)) return false;
    if (!LoadBootScene(world)) return false;
    // The replay's data moves into the runner, so whatever reads it has to stand above this line.
    replay_ = std::make_unique<ReplayRunner>(world, std::move(replay), options_.replay, out_);
    return true;
}

bool GameSession::Frame(float delta) {
    if (!running_) return false;
    try {
        // StartReplay makes no bot and StartPlay no replay, so at most one of the two acts. A
        // replay that refuses before the step gives 2, after it 1.
        if (replay_ && !replay_->BeforeFrame(delta)) return Fail(2);
        if (autoplay_ && !autoplay_->BeforeFrame()) return Fail(1);
        RunFrame(*world_, delta, recorder_.get());
        ++frames_;
        if (autoplay_) autoplay_->AfterFrame();
        if (replay_ && !replay_->AfterFrame()) return Fail(1);
    } catch (const std::exception& e) {
        const char* what = replay_ ? "replay" : autoplay_ ? "autoplay" : "the game";
        std::fprintf(stderr, "herogate: %s stopped: %s\n", what, e.what());
        return Fail(1);
    }
    running_ = !Over();
    return running_;
}

// Returns false so that Frame can return the call itself. The non-zero code also keeps Stop from
// printing closing lines.
bool GameSession::Fail(int code) {
    code_ = code;
    running_ = false;
    return false;
}

bool GameSession::timed() const {
    return options_.headless && !autoplay_ && !replay_;
}

bool GameSession::Over() const {
    if (replay_) return replay_->ended();
    if (autoplay_) return autoplay_->finished();
    // A window run without bot or replay is never over by itself. With 10 seconds asked for, a
    // timed run ends after the first frame that brings the clock to 10 or beyond.
    return timed() && !(world_->time().unscaledTime < options_.seconds);
}

int GameSession::Stop() {
    if (stopped_ || !started_) return code_;
    stopped_ = true;
    running_ = false;
    // A bot stopped before its last level prints no summary, while a replay's Finish is called
    // wherever it stopped and gives the exit code.
    if (code_ == 0) {
        if (replay_)
            code_ = replay_->Finish();
        else if (autoplay_ && autoplay_->finished())
            autoplay_->PrintSummary();
        else if (timed())
            PrintTimedRun();
    }
    // The recording is saved after a failed run too. If saving fails, 1 replaces whatever code
    // stood there.
    if (recorder_) {
        try {
            recorder_->Save(options_.record);
        } catch (const ReplayFileError& e) {
            std::fprintf(stderr, "herogate: cannot save the recording: %s\n", e.what());
            code_ = 1;
        }
    }
    FlushPrefs();
    return code_;
}

void GameSession::PrintTimedRun() {
    engine::World& world = *world_;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    std::fprintf(out_, "headless: %llu frames, %.1f simulated s in %.3f wall s (scene \"%s\")\n",
                 static_cast<unsigned long long>(frames_), world.time().unscaledTime, wall,
                 world.activeScene().name().c_str());
    std::fprintf(out_, "hash: %s\n",
                 engine::FormatStateHash(engine::HashWorldState(world)).c_str());
}

void GameSession::FlushPrefs() {
    // Start may have failed before the world or its store was made; there is nothing to save then.
    if (!world_) return;
    if (engine::Prefs* prefs = world_->FindSystem<engine::Prefs>()) prefs->Save();
}

} // namespace app
