// The tween step with 10,000 running tweens: nanoseconds per tween per frame against a
// hand-written loop that moves the same transforms the same way, and heap bytes per started
// tween once the pool has grown (counted by the replaced global operator new). Prints the
// ratios and the per-tween figures at the end.
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/AllocationCounter.h"

#include "bench/support/TimeCollector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Also the divisor in main that turns a frame's time into a per-tween time, so a benchmark
// reported there has to run exactly this many entities.
constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60.0f;

// Being a component of the benchmark's world, it lives as long as the Field, which keeps the
// pointer handed to the tween callbacks valid.
class Counter : public Component {
public:
    int done = 0;
    void Done() { ++done; }
};

// Owns a world whose n entities stand on a grid 100 wide: entity 250 is at x = 50, z = 2. The raw
// pointers in entities are borrowed from that world and go stale with it.
struct Field {
    std::unique_ptr<World> world;
    std::vector<Entity*> entities;
    explicit Field(int n) : world(std::make_unique<World>()) {
        entities.reserve(n);
        for (int i = 0; i < n; ++i) {
            Entity& e = world->CreateEntity("E");
            e.transform().SetPosition({float(i % 100), 0, float(i / 100)});
            entities.push_back(&e);
        }
    }
    // One frame's clock, then the tween step alone.
    void TweenStep() {
        // The world's own frame is not run here, so its clock has to be moved by hand before the
        // tween step reads it.
        TimeState& t = world->time();
        ++t.frameCount;
        t.deltaTime = t.unscaledDeltaTime = kDt;
        TweenSystem::Of(*world).OnTweenUpdate();
    }
};

// The floor: the same out-quad move of the same transforms, written by hand.
void BM_BaselineHandWrittenMoves(benchmark::State& state) {
    Field f(kTweens);
    std::vector<Vec3> from, to;
    for (Entity* e : f.entities) {
        from.push_back(e->transform().position());
        to.push_back(from.back() + Vec3(0, 5, 0));
    }
    double elapsed = 0;
    for (auto _ : state) {
        elapsed += kDt;
        // 1e6 seconds is also the duration given to Tweens::Move below. At 60 frames a second it
        // takes 60 million frames to pass, so the move is still under way while it is timed.
        const float t = static_cast<float>(elapsed / 1e6);
        // Out-quad: at t = 0.5 this gives 1 - 0.25 = 0.75.
        const float u = 1 - (1 - t) * (1 - t);
        for (size_t i = 0; i < f.entities.size(); ++i)
            f.entities[i]->transform().SetPosition(from[i] * (1 - u) + to[i] * u);
        // Makes the compiler treat the stored positions as read, so it cannot drop the writes
        // being timed.
        benchmark::ClobberMemory();
    }
    // The flags multiply by the iteration count, divide by the time and invert, leaving seconds
    // per tween: 10,000 tweens in 50 microseconds come out as 5e-9.
    state.counters["ns_per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// main relies on both the unit and the name. It multiplies by 1000 to get nanoseconds, and it
// looks results up by function name, so a renamed benchmark drops out of the final report without
// an error.
BENCHMARK(BM_BaselineHandWrittenMoves)->Unit(benchmark::kMicrosecond);

void BM_TweenStepMoves(benchmark::State& state) {
    Field f(kTweens);
    for (Entity* e : f.entities)
        Tweens::Move(e->transform(), e->transform().position() + Vec3(0, 5, 0), 1e6f);
    // One step before timing starts keeps any one-off work of a first update out of the
    // measurement.
    f.TweenStep();
    for (auto _ : state)
        f.TweenStep();
    state.counters["ns_per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStepMoves)->Unit(benchmark::kMicrosecond);

// What a level really runs: single-coordinate moves, scales, rotations, jumps with an update
// callback, punches, and coin sequences.
void StartMixed(Field& f, Counter& counter, int i) {
    Transform& t = f.entities[i]->transform();
    // Spreads the kinds evenly: of 10,000 entities, cases 0 to 3 get 1,667 each and the last two
    // 1,666.
    switch (i % 6) {
    case 0:
        Tweens::MoveX(t, 3, 1e6f);
        break;
    case 1:
        Tweens::Scale(t, 2.0f, 1e6f).SetEase(Ease::OutQuint);
        break;
    case 2:
        Tweens::LocalRotate(t, Vec3{0, 0, 60}, 1e6f).SetEase(Ease::Linear);
        break;
    case 3:
        // Hooked to updates rather than to completion, so here Done counts steps.
        Tweens::Jump(t, {0, 0, 5}, 2, 1, 1e6f).OnUpdate<&Counter::Done>(&counter);
        break;
    case 4:
        Tweens::PunchScale(t, Vec3(0.2f), 1e6f);
        break;
    default: {
        // The per-tween figures count this whole sequence as one, although it holds an interval
        // and two tweens.
        Sequence s = Tweens::NewSequence();
        s.AppendInterval(0.1f)
            .Append(Tweens::Scale(t, 1.0f, 1e6f).SetEase(Ease::OutCirc))
            .Join(Tweens::Move(t, {5, 5, 0}, 1e6f).SetEase(Ease::InBack));
        break;
    }
    }
}

void BM_TweenStepMixed(benchmark::State& state) {
    Field f(kTweens);
    auto& counter = f.world->CreateEntity("Counter").AddComponent<Counter>();
    for (int i = 0; i < kTweens; ++i)
        StartMixed(f, counter, i);
    f.TweenStep();
    for (auto _ : state)
        f.TweenStep();
    state.counters["ns_per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStepMixed)->Unit(benchmark::kMicrosecond);

// A value of -1 means the burst benchmark has not run, for example because a filter left it out;
// main then skips the line.
double g_warmBytesPerTween = -1, g_coldBytesPerTween = -1;

// Starts a burst of short tweens of every kind with callbacks, plays them out, repeats.
void BM_StartBurstAfterWarmUp(benchmark::State& state) {
    constexpr int kBurst = 1000;
    Field f(kBurst);
    auto& counter = f.world->CreateEntity("Counter").AddComponent<Counter>();
    auto burst = [&] {
        for (int i = 0; i < kBurst; ++i) {
            Transform& t = f.entities[i]->transform();
            // Odd entities get a short move that completes within the burst. Even ones go to
            // StartMixed, where i % 6 is then 0, 2 or 4.
            if (i % 2)
                Tweens::Move(t, {1, 2, 3}, 0.1f).OnComplete<&Counter::Done>(&counter);
            else
                StartMixed(f, counter, i);
        }
        // Eight steps of 1/60 s make about 0.133 s, enough for the 0.1 s moves to finish and fire
        // their callbacks.
        for (int k = 0; k < 8; ++k)
            f.TweenStep();
        // The tweens from StartMixed last 1e6 s and would otherwise pile up from one burst to the
        // next.
        TweenSystem::Of(*f.world).KillAll();
    };
    {
        testing_support::CountAllocations cold;
        burst(); // the pool grows here
        g_coldBytesPerTween = double(cold.bytes()) / kBurst;
    }
    size_t bytes = 0, started = 0;
    for (auto _ : state) {
        testing_support::CountAllocations warm;
        burst();
        bytes += warm.bytes();
        started += kBurst;
    }
    // The library may call this function several times while it settles the iteration count. Each
    // call builds a new Field and overwrites both globals, so main prints the figures of the last
    // call.
    g_warmBytesPerTween = started ? double(bytes) / double(started) : -1;
    state.counters["bytes_per_started_tween"] = g_warmBytesPerTween;
    state.counters["warm_up_bytes_per_tween"] = g_coldBytesPerTween;
}
BENCHMARK(BM_StartBurstAfterWarmUp)->Unit(benchmark::kMicrosecond);

using Collector = bench_support::TimeCollector;

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto report = [&](const char* name) {
        const char* base = "BM_BaselineHandWrittenMoves";
        // A filter may have left either benchmark out. Testing with count first matters because
        // operator[] would insert a zero entry; the last test keeps the ratio from dividing by
        // zero. A frame of 80 against a baseline of 40 prints 8.00 ns and a ratio of 2.00.
        if (!collector.ns.count(name) || !collector.ns.count(base) || collector.ns[base] <= 0)
            return;
        // Adjusted times are in microseconds per frame of 10,000 tweens.
        std::printf("%s: %.2f ns per tween per frame (goal <= 10); %s / %s = %.2f\n", name,
                    collector.ns[name] * 1000.0 / kTweens, name, base,
                    collector.ns[name] / collector.ns[base]);
    };
    report("BM_TweenStepMoves");
    report("BM_TweenStepMixed");
    if (g_warmBytesPerTween >= 0)
        std::printf(
            "bytes allocated per started tween: %.2f after warm-up (goal 0), %.2f while the pool "
            "grows\n",
            g_warmBytesPerTween, g_coldBytesPerTween);
    benchmark::Shutdown();
}
