// The game flow under load, in the real game scene with its test levels:
//  - a frame of the second level running (the first of ordinary waves, its enemies on the
//    field; the first level waits on the tutorial's lessons), against a frame of an empty
//    world (ns ratio), and the heap bytes one such frame allocates once the level has settled
//    (the goal is none);
//  - a whole level cycle (win, continue without an advertisement, the next level starts),
//    against the level manager's bare reload of a level of the same weight (both over the two
//    light authored levels);
//  - the victory window shown and hidden with its authored fades and played out, over a light
//    level, against the same frames without it, and its heap bytes per cycle once the routine
//    and tween pools have grown (the goal is none).
// Heap bytes are counted by the replaced global operator new. Prints the ratios at the end.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "flow/CostomLevelManager.h"
#include "flow/LevelContainer.h"
#include "flow/LevelManager.h"
#include "flow/SceneUI.h"
#include "framework/Statistics.h"
#include "game/RegisterGameTypes.h"
#include "tests/support/AllocationCounter.h"
#include "ui/buttons/MyButton.h"
#include "ui/windows/VictoryWindow.h"

#include "bench/support/TimeCollector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Game {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    explicit Game(int levelNumber = 0) {
        engine::Prefs::Install(*world, engine::Prefs::InMemory());
        Statistics::SetCurrentLevelNumber(levelNumber);
        world->assets().LoadFolder(HEROGATE_ASSETS_DIR);
        world->LoadSceneNow(1);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Frame(kDt);
    }
    LevelManager& levels() { return *world->FindObjectOfType<LevelManager>(); }
    SceneUI& ui() { return *world->FindObjectOfType<SceneUI>(); }
    void Win() {
        levels().CurrentLevel()->entity().GetComponentInChildren<CostomLevelManager>()->Win();
    }
};

void BM_BaselineEmptyFrame(benchmark::State& state) {
    engine::World world;
    for (auto _ : state)
        world.Frame(kDt);
}
BENCHMARK(BM_BaselineEmptyFrame);

double g_bytesPerFrame = -1;

void BM_RunningLevelFrame(benchmark::State& state) {
    Game g(1);
    g.Frames(600); // banners and fades have run their course
    size_t frames = 0;
    testing_support::CountAllocations allocations;
    for (auto _ : state) {
        g.world->Frame(kDt);
        ++frames;
    }
    g_bytesPerFrame = frames ? double(allocations.bytes()) / double(frames) : -1;
    state.counters["heap_bytes_per_frame"] = g_bytesPerFrame;
}
BENCHMARK(BM_RunningLevelFrame);

void UseLightLevels(Game& g) {
    auto& assets = g.world->assets();
    assets.Get<LevelContainer>("LevelContainer")
        .Set({assets.GetTemplate("Level_02"), assets.GetTemplate("Level_03")});
    g.levels().LoadLevel();
    g.Frames(2);
}

void BM_BaselineReloadLevel(benchmark::State& state) {
    Game g;
    UseLightLevels(g);
    for (auto _ : state) {
        g.levels().LoadLevel();
        g.world->Frame(kDt);
    }
}
BENCHMARK(BM_BaselineReloadLevel)->Unit(benchmark::kMicrosecond);

void BM_LevelCycle(benchmark::State& state) {
    Game g;
    UseLightLevels(g);
    for (auto _ : state) {
        g.Win();
        g.ui().VictoryWindow().ContinueButton().ClickButton();
        g.world->Frame(kDt); // the old level goes, the new one starts
    }
}
BENCHMARK(BM_LevelCycle)->Unit(benchmark::kMicrosecond);

constexpr int kCycleFrames = 150; // 2.5 s: delay, fades and pop-ins of a show and a hide

void BM_BaselineFramesOnly(benchmark::State& state) {
    Game g;
    UseLightLevels(g);
    g.Frames(600);
    for (auto _ : state)
        g.Frames(kCycleFrames);
}
BENCHMARK(BM_BaselineFramesOnly)->Unit(benchmark::kMicrosecond);

double g_bytesPerWindowCycle = -1;

void BM_WindowShowHide(benchmark::State& state) {
    Game g;
    UseLightLevels(g); // only the UI runs
    g.Frames(600);
    UI::VictoryWindow& w = g.ui().VictoryWindow();
    auto cycle = [&] {
        w.Enable(true, -1, -1);
        g.Frames(kCycleFrames / 2);
        w.Enable(false, -1, -1);
        g.Frames(kCycleFrames / 2);
    };
    cycle(); // the pools grow here
    size_t cycles = 0;
    testing_support::CountAllocations allocations;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    g_bytesPerWindowCycle = cycles ? double(allocations.bytes()) / double(cycles) : -1;
    state.counters["heap_bytes_per_cycle"] = g_bytesPerWindowCycle;
}
BENCHMARK(BM_WindowShowHide)->Unit(benchmark::kMicrosecond);

class Collector : public bench_support::TimeCollector {
public:
    void Ratio(const char* name, const char* base) {
        if (!ns.count(name) || !ns.count(base) || ns[base] <= 0) return;
        std::printf("%-28s %8.2fx %s\n", name, ns[name] / ns[base], base);
    }
};

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("\nratios (time against the baseline of the same run):\n");
    collector.Ratio("BM_RunningLevelFrame", "BM_BaselineEmptyFrame");
    collector.Ratio("BM_LevelCycle", "BM_BaselineReloadLevel");
    collector.Ratio("BM_WindowShowHide", "BM_BaselineFramesOnly");
    std::printf("heap bytes per running-level frame: %.1f\n", g_bytesPerFrame);
    std::printf("heap bytes per window show/hide cycle: %.1f\n", g_bytesPerWindowCycle);
    return 0;
}
