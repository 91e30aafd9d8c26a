#include "app/HeadlessRunner.h"

#include "app/AutoplayRunner.h"
#include "app/DataFolder.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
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

int RunHeadless(const Options& options, std::FILE* out) {
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info
                                                 : engine::LogLevel::Warning);
    std::unique_ptr<ScratchFolder> scratch;
    std::string data;
    // A replay keeps its stored data in memory.
    if (options.replay.empty()) {
        data = options.dataDir;
        if (data.empty() && options.autoplay) {
            scratch = std::make_unique<ScratchFolder>(options.seed);
            if (scratch->path().empty()) {
                std::fprintf(stderr, "herogate: cannot make a scratch data folder for the bot\n");
                return 1;
            }
            data = scratch->path();
        }
        if (data.empty()) data = DefaultDataFolder();
    }
    Options run = options;
    run.headless = true; // the run ends by itself
    GameSession session(std::move(run), data, out);
    if (session.Start())
        while (session.Frame(kHeadlessFrame))
            continue;
    return session.Stop();
}

} // namespace app
