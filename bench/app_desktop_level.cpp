// Frame time of the shipped levels as the player sees them: the game in an offscreen window at
// a phone's 540 x 960 and 1080 x 1920 (SDL's offscreen video driver, EGL; a software renderer
// counts), the autoplay bot playing, each level measured from 8 s in, once its first waves are out.
// The frame is split into the game's own work (update, physics, navigation) and the render step
// with the wait for the GPU to finish it; the baseline is the same frames with the renderer
// switched off, measured in the same run. cpu_ms is the processor time of all the program's threads
// per frame. Run with LP_NUM_THREADS=2 for a small phone's budget; BENCH_ASSETS=folder measures
// another copy of the assets (say, one without a theme's scenery) against the shipped one. Built
// only with the desktop front end.
#include "app/AutoplayBot.h"
#include "app/DesktopSession.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopWindow.h"
#include "game/RegisterGameTypes.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kWarmupSeconds = 8.0;
constexpr int kLevels = 6;
struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}};
constexpr int kSizeCount = 2;

double g_on[kSizeCount][kLevels] = {}, g_off[kSizeCount][kLevels] = {};

// Processor time of every thread of the program, the rasteriser's included: steadier than the
// wall clock on a busy machine, and what a phone's cores would have to give.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void Measure(benchmark::State& state, bool render) {
    const int level = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    app::Options options;
    options.level = level;
    options.autoplay = true;
    options.seed = 3;
    options.ads = "none";
    if (const char* a = std::getenv("BENCH_ASSETS")) options.assetsDir = a;
    app::SessionSettings settings;
    settings.offscreen = true;
    settings.width = kSizes[size].width;
    settings.height = kSizes[size].height;
    app::DesktopSession session(options, settings);
    if (session.failed()) {
        state.SkipWithError("no offscreen window or assets");
        return;
    }
    engine::World& world = session.world();
    app::AutoplayBot bot(world, options.seed);
    session.renderer().enabled = false;
    while (world.time().unscaledTime < kWarmupSeconds) {
        bot.Update();
        world.Frame(kDt);
    }
    session.renderer().enabled = render;
    double total = 0;
    int64_t frames = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bot.Update();
        world.Frame(kDt);
        if (render) glFinish(); // the software renderer's work counts
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const double ms = total * 1000 / static_cast<double>(frames);
    state.counters["frame_ms"] = ms;
    state.counters["cpu_ms"] =
        (ProcessCpuSeconds() - cpuStart) * 1000 / static_cast<double>(frames);
    if (render) {
        state.counters["meshes"] = session.renderer().lastStats().scene.meshes;
        state.counters["shadows"] = session.renderer().lastStats().scene.shadows;
    }
    (render ? g_on : g_off)[size][level] = ms;
}

void BM_LevelRendererOff(benchmark::State& state) {
    Measure(state, false);
}
void BM_LevelRendererOn(benchmark::State& state) {
    Measure(state, true);
}
// Arguments: the level's index, the window size's.
BENCHMARK(BM_LevelRendererOff)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kLevels - 1, 1), {0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240);
BENCHMARK(BM_LevelRendererOn)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kLevels - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240);

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    engine::desktop::DesktopWindow::UseOffscreenDriver();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    // The game's own work does not depend on the window's size: one baseline serves both.
    for (int z = 0; z < kSizeCount; ++z)
        for (int i = 0; i < kLevels; ++i)
            if (g_on[z][i] > 0 && g_off[0][i] > 0)
                std::printf("level index %d at %dx%d: frame with the renderer on %.2f ms, off %.2f "
                            "ms (x%.2f)\n",
                            i, kSizes[z].width, kSizes[z].height, g_on[z][i], g_off[0][i],
                            g_on[z][i] / g_off[0][i]);
    benchmark::Shutdown();
    return 0;
}
