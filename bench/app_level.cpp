// Whole levels, headless, played by the autoplay bot, as simulated seconds per second spent:
//   AuthoredLevels   the program's own runner (app::PlayLevels) over the three authored levels
//                    once, from boot (goal: 200 or more)
//   RunningLevel     the first authored level frame by frame with the bot, once its first
//                    enemies are out; heap allocations per frame of the running level (goal: 0)
//   StressLevel      the level of bench/data/stress_level (one wave of 1,200 enemies, a gate
//                    that does not fall) laid over a copy of the game's assets, measured once
//                    1,000 enemies are alive (goal: 20 or more); allocations per frame
//   StressLevelSettled  the same crowd from 55 s into the level, once it has pressed up against
//                    the gate: a steady frame's allocations (goal: 0)
// sim_per_wall divides by wall time, sim_per_cpu by this thread's processor time (the figure a
// free core would give when the machine is busy with other work).
// Baselines in the same run, each a frame of 1/60 s:
//   EmptyWorld       the frame loop of a world with nothing in it
//   BareEntities     the entities of the running stress level (names, hierarchy, transforms)
//                    with no components at all
// Prints each level's frame against the baselines at the end.
#include "app/AutoplayBot.h"
#include "app/AutoplayRunner.h"
#include "app/Options.h"
#include "enemies/ActiveEnemiesContainer_SO.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/FrameTimings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/SdkBackends.h"
#include "flow/LevelManager.h"
#include "game/RegisterGameTypes.h"
#include "tests/scenarios/HeadlessGame.h"
#include "tests/support/AllocationCounter.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using My::Scriptables::Container::ActiveEnemiesContainer_SO;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStressEnemies = 1000;
constexpr double kSettledSeconds = 55;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Counts level loads, so the frames that build a level are told from the frames that run one.
class LoadWatch {
public:
    explicit LoadWatch(LevelManager& levels) : levels_(levels) {
        levels_.OnLevelLoaded.Add<&LoadWatch::Loaded>(this);
    }
    ~LoadWatch() { levels_.OnLevelLoaded.Remove<&LoadWatch::Loaded>(this); }
    LoadWatch(const LoadWatch&) = delete;
    LoadWatch& operator=(const LoadWatch&) = delete;
    int loads() const { return loads_; }

private:
    void Loaded() { ++loads_; }
    LevelManager& levels_;
    int loads_ = 0;
};

// Bullet's and Detour's own allocations count too while a benchmark measures.
class CountLibraryAllocations {
public:
    CountLibraryAllocations() {
        btAlignedAllocSetCustom(testing_support::CountedMalloc, testing_support::CountedFree);
        dtAllocSetCustom(
            [](size_t size, dtAllocHint) { return testing_support::CountedMalloc(size); },
            testing_support::CountedFree);
    }
    ~CountLibraryAllocations() {
        btAlignedAllocSetCustom(nullptr, nullptr);
        dtAllocSetCustom(nullptr, nullptr);
    }
    CountLibraryAllocations(const CountLibraryAllocations&) = delete;
    CountLibraryAllocations& operator=(const CountLibraryAllocations&) = delete;
};

// One bot-played frame: wall and processor time, and the heap allocations it made.
struct FrameCost {
    double wall = 0;
    double cpu = 0;
    size_t allocations = 0;
    engine::FrameTimings parts;
};
FrameCost PlayFrame(engine::World& world, app::AutoplayBot& bot) {
    bot.Update();
    testing_support::CountAllocations counting;
    const double cpu = ThreadSeconds();
    const auto start = Clock::now();
    world.Frame(kFrame);
    const double wall = Since(start);
    return {wall, ThreadSeconds() - cpu, counting.count(), world.lastFrameTimings()};
}

struct Tally {
    double wall = 0, cpu = 0, frames = 0, alive = 0;
    size_t allocations = 0, allocatingFrames = 0;
    engine::FrameTimings parts;
    void Add(const FrameCost& c, int enemiesAlive) {
        parts.physics += c.parts.physics;
        parts.navigation += c.parts.navigation;
        parts.update += c.parts.update;
        parts.tweens += c.parts.tweens;
        parts.total += c.parts.total;
        wall += c.wall;
        cpu += c.cpu;
        allocations += c.allocations;
        allocatingFrames += c.allocations > 0;
        frames += 1;
        alive += enemiesAlive;
    }
    void Report(benchmark::State& state) const {
        if (frames == 0) return;
        state.counters["sim_per_wall"] = frames * kFrame / wall;
        state.counters["sim_per_cpu"] = frames * kFrame / cpu;
        state.counters["frame_cpu_us"] = cpu / frames * 1e6;
        state.counters["allocs_per_frame"] = double(allocations) / frames;
        state.counters["allocating_frames"] = double(allocatingFrames);
        state.counters["enemies_alive"] = alive / frames;
        // Where the wall time of a frame went (World::Frame's own clock).
        state.counters["physics_us"] = parts.physics / frames * 1e6;
        state.counters["navigation_us"] = parts.navigation / frames * 1e6;
        state.counters["update_us"] = parts.update / frames * 1e6;
        state.counters["tweens_us"] = parts.tweens / frames * 1e6;
        state.counters["rest_us"] =
            (parts.total - parts.physics - parts.navigation - parts.update - parts.tweens) /
            frames * 1e6;
    }
};

void AuthoredLevels(benchmark::State& state) {
    std::FILE* sink = std::tmpfile();
    double simulated = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        headless_game::Game game(HEROGATE_ASSETS_DIR);
        app::Options options;
        options.headless = options.autoplay = true;
        options.levels = 3;
        options.seed = 1;
        options.ads = "none";
        const double before = game.world->time().unscaledTime;
        const double cpuBefore = ThreadSeconds();
        const auto start = Clock::now();
        const int code = app::PlayLevels(*game.world, options, sink ? sink : stderr);
        const double took = Since(start);
        cpu += ThreadSeconds() - cpuBefore;
        if (code != 0) state.SkipWithError("autoplay did not finish its levels");
        state.SetIterationTime(took);
        wall += took;
        simulated += game.world->time().unscaledTime - before;
    }
    if (sink) std::fclose(sink);
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_per_cpu"] = cpu > 0 ? simulated / cpu : 0;
}

void RunningLevel(benchmark::State& state) {
    headless_game::Game game(HEROGATE_ASSETS_DIR);
    LevelManager& levels = *game.world->FindObjectOfType<LevelManager>();
    app::AutoplayBot bot(*game.world, 1);
    LoadWatch watch(levels);
    // Up to the first enemies on the field: pools filled, routines and tweens under way.
    for (int i = 0; i < 60 * 60 && game.enemies().Length() == 0; ++i)
        PlayFrame(*game.world, bot);
    CountLibraryAllocations libraries;
    Tally tally;
    int loadsBefore = watch.loads();
    for (auto _ : state) {
        const FrameCost c = PlayFrame(*game.world, bot);
        state.SetIterationTime(c.wall);
        // A frame that loaded a level builds it: not part of a running level.
        if (watch.loads() == loadsBefore) tally.Add(c, game.enemies().Length());
        loadsBefore = watch.loads();
    }
    tally.Report(state);
    state.counters["level_loads"] = watch.loads();
}

// The stress level, shared by its benchmark and the bare-entities baseline.
struct Stress {
    headless_game::StressAssets assets;
    headless_game::Game game{assets.path()};
    app::AutoplayBot bot{*game.world, 1};
    int rampFrames = 0;

    Stress() {
        PlayFrame(*game.world, bot); // the level's pools fill
        headless_game::FillPoolsForTheWaves(*game.world);
        for (; rampFrames < 60 * 120 && game.enemies().Length() < kStressEnemies; ++rampFrames)
            PlayFrame(*game.world, bot);
    }
};
Stress& SharedStress() {
    static Stress stress;
    return stress;
}

void MeasureStress(benchmark::State& state, Stress& s) {
    CountLibraryAllocations libraries;
    Tally tally;
    for (auto _ : state) {
        const FrameCost c = PlayFrame(*s.game.world, s.bot);
        state.SetIterationTime(c.wall);
        tally.Add(c, s.game.enemies().Length());
    }
    tally.Report(state);
    state.counters["level_s"] = s.game.world->time().unscaledTime;
}

void StressLevel(benchmark::State& state) {
    Stress& s = SharedStress();
    if (s.game.enemies().Length() < kStressEnemies) {
        state.SkipWithError("the stress level never had 1,000 enemies alive");
        return;
    }
    MeasureStress(state, s);
    state.counters["ramp_s"] = s.rampFrames * kFrame;
}

// The same crowd played on until it has pressed up against the gate, its contact pairs, shots
// and routines at their peak: the steady frame of a running stress level.
void StressLevelSettled(benchmark::State& state) {
    Stress& s = SharedStress();
    while (s.game.world->time().unscaledTime < kSettledSeconds)
        PlayFrame(*s.game.world, s.bot);
    MeasureStress(state, s);
}

void EmptyWorld(benchmark::State& state) {
    engine::World world;
    for (auto _ : state)
        world.Frame(kFrame);
}

void CopyBare(const engine::Entity& from, engine::World& world, engine::Entity* parent) {
    engine::Entity& e = world.CreateEntity(from.name(), parent, from.activeSelf());
    e.transform().SetLocalPosition(from.transform().localPosition());
    e.transform().SetLocalRotation(from.transform().localRotation());
    e.transform().SetLocalScale(from.transform().localScale());
    for (const engine::Entity* child : from.children())
        CopyBare(*child, world, &e);
}

void BareEntities(benchmark::State& state) {
    Stress& s = SharedStress();
    engine::World world;
    std::vector<engine::Entity*> roots;
    s.game.world->activeScene().GetRootEntities(roots);
    for (const engine::Entity* root : roots)
        CopyBare(*root, world, nullptr);
    for (auto _ : state)
        world.Frame(kFrame);
    state.counters["entities"] = double(world.activeScene().entityCount());
}

// Keeps each run's time per iteration in nanoseconds and its counters.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            const std::string name = r.run_name.function_name;
            ns[name] = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
            for (const auto& [key, counter] : r.counters)
                counters[name][key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(EmptyWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(AuthoredLevels)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(RunningLevel)->UseManualTime()->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK(StressLevel)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareEntities)->Unit(benchmark::kMicrosecond);
BENCHMARK(StressLevelSettled)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double empty = reporter.ns["EmptyWorld"], bare = reporter.ns["BareEntities"];
    const auto figure = [&](const std::string& name, const char* key) {
        auto it = reporter.counters.find(name);
        if (it == reporter.counters.end() || !it->second.count(key)) return 0.0;
        return it->second.at(key);
    };
    const double authored = figure("AuthoredLevels", "sim_per_cpu");
    if (authored > 0)
        std::printf("authored levels: %.0fx real time (goal 200x), %.0fx by the wall clock\n",
                    authored, figure("AuthoredLevels", "sim_per_wall"));
    for (const char* level : {"RunningLevel", "StressLevel", "StressLevelSettled"}) {
        const double frameNs = figure(level, "frame_cpu_us") * 1e3;
        if (frameNs <= 0) continue;
        std::printf("%s: %.1f us per frame, %.0fx real time; %.0fx an empty world's frame, "
                    "%.1fx the bare stress entities' frame; %.2f heap allocations per frame "
                    "(goal 0), %.0f enemies alive\n",
                    level, frameNs / 1e3, figure(level, "sim_per_cpu"),
                    empty > 0 ? frameNs / empty : 0, bare > 0 ? frameNs / bare : 0,
                    figure(level, "allocs_per_frame"), figure(level, "enemies_alive"));
        std::printf("  of which physics %.1f us, navigation %.1f us, updates %.1f us, tweens "
                    "%.1f us, the rest %.1f us\n",
                    figure(level, "physics_us"), figure(level, "navigation_us"),
                    figure(level, "update_us"), figure(level, "tweens_us"),
                    figure(level, "rest_us"));
    }
    benchmark::Shutdown();
    return 0;
}
