// Engine core costs: the per-component update walk, routine resumes, event raises.
// Each figure comes with a baseline measured in the same run, so ratios are comparable across
// machines. Heap allocations are counted by the replaced global operator new.
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// The override is empty, so the time measured is the cost of reaching each component, not of work
// done there.
class Idle : public Component {
protected:
    void OnUpdate() override {}
};

// The baseline deletes its objects through `unique_ptr<PlainBase>`, so the destructor has to be
// virtual.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() {}
};
struct Plain : PlainBase {
    bool enabled = true;
    // The clobber counts as a memory write the optimiser must keep; without it the baseline loop
    // could shrink to nothing.
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_UpdateWalk(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    World world;
    const int n = static_cast<int>(state.range(0));
    // Ten components to an entity: 10000 gives 1000 entities. Keep the argument a multiple of ten,
    // or the counter below divides by more components than exist.
    for (int i = 0; i < n / 10; ++i) {
        Entity& e = world.CreateEntity("e");
        for (int k = 0; k < 10; ++k)
            e.AddComponent<Idle>();
    }
    world.time().fixedDeltaTime = 1000.0f; // no fixed steps: only the update walk counts
    // One frame runs untimed, so work done only on the first frame stays out of the figure.
    world.Frame(0.01f);
    for (auto _ : state)
        world.Frame(0.01f);
    // The rate is n times the iterations over the elapsed time, then inverted, which gives seconds
    // per component: 10000 components in a 50 us frame come out as 5 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateWalk)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of virtual calls over heap objects, no engine.
void BM_UpdateWalkBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < n; ++i)
        objects.push_back(std::make_unique<Plain>());
    for (auto _ : state)
        for (auto& o : objects)
            o->Update();
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateWalkBaseline)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Sleeper : public Component {
public:
    Routine Loop(float period) {
        for (;;)
            co_await WaitForSeconds(period);
    }
};

void BM_RoutineResumes(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    World world;
    // Room for more than the largest argument, 100000 routines, is set aside before any of them
    // starts.
    world.routines().Reserve(110000);
    world.time().fixedDeltaTime = 1000.0f;
    const int total = static_cast<int>(state.range(0)), perFrame = total / 10;
    const float dt = 0.01f;
    std::vector<Sleeper*> owners;
    for (int i = 0; i < 100; ++i)
        owners.push_back(&world.CreateEntity("s").AddComponent<Sleeper>());
    // Staggered: a tenth starts on each of ten frames, each waits ten frames.
    for (int f = 0; f < 10; ++f) {
        // `Loop` reads only its parameter, so one object can make every routine while the
        // ownership is spread over 100 components. The wait is 0.095 s, half a frame short of ten:
        // nine frames (0.09 s) are too few and ten (0.10 s) are enough, even with rounding in the
        // summed time.
        for (int i = 0; i < perFrame; ++i)
            owners[static_cast<size_t>(i % 100)]->StartRoutine(owners[0]->Loop(10 * dt - dt / 2));
        world.Frame(dt);
    }
    // Past one turn of the timer wheel (16 s), so every bucket has its capacity.
    for (int f = 0; f < 1700; ++f)
        world.Frame(dt);
    // Declared after the warm-up, so that allocations made while setting up are not charged to the
    // measured frames.
    testing_support::CountAllocations allocations;
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame(dt);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(frames);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(perFrame),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// A tenth of the routines is due each frame, so the two runs resume 10000 and 1000 per frame.
BENCHMARK(BM_RoutineResumes)->Arg(100000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline: the same resume pattern on bare coroutines with a vector per frame slot, no
// engine bookkeeping (what any coroutine scheduler pays in memory traffic alone).
struct BareTask {
    // With no initial suspension, calling the coroutine runs it at once to its first `co_await`.
    // The returned task is empty; the handle put in the queue is the only way to reach the
    // coroutine again.
    struct promise_type {
        BareTask get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
        static void* operator new(size_t n) { return RoutineFramePool::Allocate(n); }
        static void operator delete(void* p, size_t n) { RoutineFramePool::Free(p, n); }
    };
};
// Where a suspending coroutine leaves its handle. It must point to a live vector before any
// `BareLoop` is started or resumed.
std::vector<std::coroutine_handle<>>* g_bareQueue = nullptr;
struct BareWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { g_bareQueue->push_back(h); }
    void await_resume() const noexcept {}
};
BareTask BareLoop() {
    for (;;)
        co_await BareWait{};
}

// The total is fixed at 100000, so compare it with the engine run of that argument.
void BM_RoutineResumesBaseline(benchmark::State& state) {
    const int total = 100000, perFrame = total / 10;
    std::vector<std::vector<std::coroutine_handle<>>> ring(10);
    for (auto& r : ring)
        r.reserve(perFrame);
    for (int f = 0; f < 10; ++f) {
        g_bareQueue = &ring[static_cast<size_t>(f)];
        // Each call returns with its handle already queued in slot `f`.
        for (int i = 0; i < perFrame; ++i)
            BareLoop();
    }
    std::vector<std::coroutine_handle<>> current;
    current.reserve(perFrame);
    size_t frame = 0;
    for (auto _ : state) {
        auto& due = ring[frame % 10];
        // The swap empties the slot before its coroutines run, as each one queues itself there
        // again; pushing into the vector being walked could invalidate the loop. Handles resumed
        // in frame 3 go back to slot 3 and are next due in frame 13.
        current.swap(due);
        g_bareQueue = &due;
        for (auto h : current)
            h.resume();
        // Clearing keeps the capacity, so the next slot receives an empty vector that needs no
        // allocation. Handles left here would be resumed again in a wrong frame.
        current.clear();
        ++frame;
    }
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(perFrame),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumesBaseline)->Unit(benchmark::kMicrosecond);

struct Counter {
    int n = 0;
    void Hit(int v) { n += v; }
};

void BM_EventRaise(benchmark::State& state) {
    Event<int> ev;
    Counter counters[8];
    for (auto& c : counters)
        ev.Add<&Counter::Hit>(&c);
    for (auto _ : state) {
        // One iteration covers all eight handlers, as in the baseline, so divide the time by eight
        // for the cost of one call.
        ev.Invoke(1);
        benchmark::DoNotOptimize(counters[0].n);
    }
}
BENCHMARK(BM_EventRaise);

// Baseline: eight std::function calls.
void BM_EventRaiseBaseline(benchmark::State& state) {
    Counter counters[8];
    std::vector<std::function<void(int)>> fns;
    for (auto& c : counters)
        fns.emplace_back([&c](int v) { c.Hit(v); });
    for (auto _ : state) {
        for (auto& f : fns)
            f(1);
        benchmark::DoNotOptimize(counters[0].n);
    }
}
BENCHMARK(BM_EventRaiseBaseline);

} // namespace

BENCHMARK_MAIN();
