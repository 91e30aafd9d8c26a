// Soak: the autoplay bot plays thousands of levels in one process. At every level load (once the
// previous level's objects are gone) it samples the live entities, physics bodies, crowd agents
// and tweens, and the heap in use. After a warm-up (pools fill, caches settle) each count must
// come back to what the same level had during the warm-up, and the heap may grow by less than
// the goal per 1,000 levels. Prints the figures; exits 1 when a goal is missed.
//   bench_app_soak [--levels N] [--seed S] [--warmup W] [--verbose] [--samples]
#include "app/AutoplayRunner.h"
#include "app/GameBoot.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/SdkBackends.h"
#include "engine/tween/TweenSystem.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "game/RegisterGameTypes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kGoalBytesPer1000Levels = 1024.0 * 1024.0;
// One leaked tween a level would show as about 0.5 a load (a level is loaded twice).
constexpr double kMostTweenGrowthPerLoad = 0.05;

enum Counter { kEntities, kBodies, kObjects, kAgents, kTweens, kCounters };
const char* const kCounterNames[kCounters] = {"entities", "bodies", "objects", "agents", "tweens"};

struct Sample {
    int load = 0;      // level loads so far, this one included
    std::string level; // the level's name
    std::array<long, kCounters> counts{};
    double heap = 0; // bytes in use
    double rss = 0;
};

double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

double Rss() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Samples half a second after a level load: by then the frame that loaded it has run its
// deferred destruction and the closing tweens of the level before have ended.
class SoakProbe : public engine::WorldSystem {
public:
    SoakProbe(engine::World& world, LevelManager& levels, int expectedLoads)
        : world_(world), levels_(levels) {
        samples_.reserve(static_cast<size_t>(expectedLoads) * 2 + 16);
        levels_.OnLevelLoaded.Add<&SoakProbe::Loaded>(this);
    }
    ~SoakProbe() override { levels_.OnLevelLoaded.Remove<&SoakProbe::Loaded>(this); }

    void OnInputUpdate() override {
        if (!armed_ || world_.time().unscaledTime - loadedAt_ < kSettleSeconds) return;
        armed_ = false;
        Sample s;
        s.load = ++loads_;
        if (Level* level = levels_.CurrentLevel().Get()) s.level = level->entity().name();
        s.counts[kEntities] = static_cast<long>(world_.activeScene().entityCount() +
                                                world_.persistentScene().entityCount());
        if (auto* physics = world_.FindSystem<engine::PhysicsWorld>()) {
            s.counts[kBodies] = static_cast<long>(physics->bodyCount());
            s.counts[kObjects] = static_cast<long>(physics->objectCount());
        }
        if (auto* navigation = world_.FindSystem<engine::NavigationSystem>())
            s.counts[kAgents] = navigation->agentCount();
        if (auto* tweens = world_.FindSystem<engine::TweenSystem>())
            s.counts[kTweens] = static_cast<long>(tweens->LiveCount());
        s.heap = HeapInUse();
        s.rss = Rss();
        if (samples_.size() < samples_.capacity()) samples_.push_back(s);
    }

    const std::vector<Sample>& samples() const { return samples_; }

private:
    void Loaded() {
        armed_ = true;
        loadedAt_ = world_.time().unscaledTime;
    }

    // The previous level's closing tweens (coins, windows) are still running at the load itself.
    static constexpr double kSettleSeconds = 0.5;

    engine::World& world_;
    LevelManager& levels_;
    std::vector<Sample> samples_;
    bool armed_ = false;
    double loadedAt_ = 0;
    int loads_ = 0;
};

// The bot's lines: only the last is kept (for the summary), and each goes to stdout with
// --verbose. Nothing grows while the levels run.
struct LineSink {
    bool verbose = false;
    bool dumpSamples = false;
    std::array<char, 512> line{};
    std::array<char, 512> last{};
    size_t used = 0;
};

ssize_t SinkWrite(void* cookie, const char* data, size_t size) {
    auto& sink = *static_cast<LineSink*>(cookie);
    if (sink.verbose) std::fwrite(data, 1, size, stdout);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            sink.line[std::min(sink.used, sink.line.size() - 1)] = '\0';
            sink.last = sink.line;
            sink.used = 0;
        } else if (sink.used + 1 < sink.line.size()) {
            sink.line[sink.used++] = data[i];
        }
    }
    return static_cast<ssize_t>(size);
}

// Least-squares growth of a sampled figure per level load.
template <class Figure>
double Slope(const std::vector<const Sample*>& s, Figure figure) {
    if (s.size() < 2) return 0;
    double mx = 0, my = 0;
    for (const Sample* p : s) {
        mx += p->load;
        my += figure(*p);
    }
    mx /= static_cast<double>(s.size());
    my /= static_cast<double>(s.size());
    double sxy = 0, sxx = 0;
    for (const Sample* p : s) {
        sxy += (p->load - mx) * (figure(*p) - my);
        sxx += (p->load - mx) * (p->load - mx);
    }
    return sxx > 0 ? sxy / sxx : 0;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: bench_app_soak [--levels N] [--seed S] [--warmup W] [--verbose] [--samples]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1000;
    int warmup = 30;
    bool verbose = false;
    bool dumpSamples = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--levels" && hasValue)
            options.levels = std::atoi(argv[++i]);
        else if (a == "--seed" && hasValue)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--warmup" && hasValue)
            warmup = std::atoi(argv[++i]);
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--samples")
            dumpSamples = true;
        else
            return Usage();
    }
    if (options.levels < 1 || warmup < 0) return Usage();
    warmup = std::min(warmup, options.levels / 2);

    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "herogate-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "soak: cannot make a scratch data folder\n");
        return 1;
    }
    const std::string data = pattern;

    int rc = 0;
    {
        engine::World world(engine::WorldOptions{options.seed});
        engine::Prefs::Install(world, engine::Prefs::OpenFolder(data));
        engine::sdk::StandardSdkOptions sdk;
        sdk.dataFolder = data;
        sdk.ads = engine::sdk::ParseAdConnectorKind(options.ads)
                      .value_or(engine::sdk::AdConnectorKind::None);
        engine::sdk::SdkBackends::InstallStandard(world, sdk);
        if (!app::LoadGame(world, app::AssetsFolder("")) || !app::LoadBootScene(world)) return 1;
        for (int i = 0; i < app::kBootFrames; ++i)
            world.Frame(app::kHeadlessFrame);
        LevelManager* levels = world.FindObjectOfType<LevelManager>();
        if (!levels) {
            std::fprintf(stderr, "soak: the game scene has no level manager\n");
            return 1;
        }
        auto& probe = world.AddSystem<SoakProbe>(world, *levels, options.levels);

        LineSink sink;
        sink.verbose = verbose;
        cookie_io_functions_t io{};
        io.write = SinkWrite;
        std::FILE* out = fopencookie(&sink, "w", io);
        std::setvbuf(out, nullptr, _IOLBF, 0);
        const auto start = std::chrono::steady_clock::now();
        const double heapBefore = HeapInUse();
        const int played = app::PlayLevels(world, options, out);
        std::fclose(out);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (played != 0) {
            std::fprintf(stderr, "soak: autoplay ended with code %d\n", played);
            rc = 1;
        }
        std::printf("soak: %s\n", sink.last.data());
        if (auto* tweens = world.FindSystem<engine::TweenSystem>())
            std::printf("soak: tween pool %zu records at the end\n", tweens->Capacity());
        std::printf("soak: %d levels in %.1f s wall (seed %llu), %zu level loads sampled\n",
                    options.levels, wall, static_cast<unsigned long long>(options.seed),
                    probe.samples().size());

        // Each level's counts during the warm-up are its baseline (the most seen, as a pool
        // may fill over the first few plays).
        const auto& samples = probe.samples();
        if (dumpSamples)
            for (const Sample& s : samples)
                std::printf("sample %d %s: %ld %ld %ld %ld %ld heap %.0f rss %.0f\n", s.load,
                            s.level.c_str(), s.counts[0], s.counts[1], s.counts[2], s.counts[3],
                            s.counts[4], s.heap, s.rss);
        std::map<std::string, std::array<long, kCounters>> baseline;
        std::vector<const Sample*> after;
        for (size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            // A level is loaded behind the victory window and again when play goes on; only the
            // last load of a run of the same level is a settled one.
            if (i + 1 == samples.size() || samples[i + 1].level == s.level) continue;
            if (s.load <= warmup) {
                auto [it, fresh] = baseline.try_emplace(s.level, s.counts);
                for (int c = 0; c < kCounters; ++c)
                    it->second[c] = std::max(it->second[c], s.counts[c]);
                (void)fresh;
            } else {
                after.push_back(&s);
            }
        }
        std::array<int, kCounters> over{};
        std::array<long, kCounters> worst{};
        for (const Sample* s : after) {
            auto it = baseline.find(s->level);
            if (it == baseline.end()) continue; // a level first seen after the warm-up
            for (int c = 0; c < kCounters; ++c) {
                const long excess = s->counts[c] - it->second[c];
                if (excess > 0) {
                    ++over[c];
                    worst[c] = std::max(worst[c], excess);
                }
            }
        }
        for (const auto& [level, counts] : baseline)
            std::printf("soak: %s baseline: %ld entities, %ld bodies, %ld physics objects, %ld "
                        "agents, %ld tweens\n",
                        level.c_str(), counts[kEntities], counts[kBodies], counts[kObjects],
                        counts[kAgents], counts[kTweens]);
        for (int c = 0; c < kCounters; ++c) {
            std::printf("soak: %-8s above baseline at %d of %zu loads after warm-up (most %ld)\n",
                        kCounterNames[c], over[c], after.size(), worst[c]);
            if (c != kTweens && over[c] > 0) rc = 1;
        }
        {
            // Running tweens at a level's start follow how many claimed heroes come back, so
            // they are judged by their trend: a leak grows with every level.
            const double growth =
                Slope(after, [](const Sample& p) { return double(p.counts[kTweens]); });
            std::printf(
                "soak: tweens grow by %.3f per level load after warm-up (goal under %.2f)\n",
                growth, kMostTweenGrowthPerLoad);
            if (growth >= kMostTweenGrowthPerLoad) rc = 1;
        }

        if (after.size() >= 2) {
            // Each level is measured against its own first load after the warm-up: levels differ
            // by megabytes, so the order they come in must not read as growth.
            std::map<std::string, double> start;
            for (const Sample* s : after)
                start.try_emplace(s->level, s->heap);
            const double perLevel =
                Slope(after, [&start](const Sample& p) { return p.heap - start.at(p.level); });
            const double per1000 = perLevel * 1000.0;
            const double levelsAfter = after.back()->load - after.front()->load;
            std::printf(
                "soak: heap %.1f MB before play, %.1f MB after warm-up, %.1f MB at the end; "
                "growth after warm-up %.3f MB per 1,000 levels (goal under %.1f)\n",
                heapBefore / 1048576.0, after.front()->heap / 1048576.0,
                after.back()->heap / 1048576.0, per1000 / 1048576.0,
                kGoalBytesPer1000Levels / 1048576.0);
            std::printf("soak: resident %.1f MB after warm-up, %.1f MB at the end (%.0f loads)\n",
                        after.front()->rss / 1048576.0, after.back()->rss / 1048576.0, levelsAfter);
            if (per1000 >= kGoalBytesPer1000Levels) rc = 1;
        } else {
            std::printf("soak: too few levels after the warm-up to measure growth\n");
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    std::printf("soak: %s\n", rc == 0 ? "all goals met" : "GOALS MISSED");
    return rc;
}
