// Input update costs: a frame of the world while the player drags a finger (the game's action
// asset enabled, Rotate listened to), and while they tap an on-screen trigger (Fire pressed and
// released), each against a baseline frame with the input system present but idle, measured in
// the same run; and actions driven by interactions on the clock. Heap allocations per frame are
// counted by the replaced global operator new.
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControl.h"
#include "tests/support/AllocationCounter.h"

#include "bench/support/TimeCollector.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

using namespace engine;

namespace {

// Runs four benchmarks through one driver: each builds a world, then hands RunFrames a small
// callback that may queue input, and RunFrames steps the world once after each call. The drag, tap
// and rhythm cases also load an action asset, attach a listener and enable it before the first
// frame. Allocation averages go into a map keyed by benchmark name and times into the collector;
// main joins the two by that name after the runs are over.
std::string ShippedAsset() {
    std::string here = __FILE__;
    // The root is whatever precedes the last "/bench/" in the compile-time source path, so
    // /src/bench/input_update.cpp leads to /src/assets/input/InputOfPlayer.inputactions. The path
    // must contain a directory in front of bench for this to work.
    std::string path =
        here.substr(0, here.rfind("/bench/")) + "/assets/input/InputOfPlayer.inputactions";
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Listeners are registered with a pointer to this object, so it has to stay alive for as long as
// frames can run; each benchmark keeps it on the stack past RunFrames.
struct Turner {
    Vec2 total{0, 0};
    int fires = 0;
    void Rotate(const CallbackContext& c) { total += c.ReadValue<Vec2>(); }
    void Fire(const CallbackContext&) { ++fires; }
};

// The library may call a benchmark several times with different iteration counts; each call
// overwrites its entry, so the last one is what main prints.
std::map<std::string, double> g_allocsPerFrame;

template <class PerFrame>
void RunFrames(benchmark::State& state, const char* name, World& world, PerFrame perFrame) {
    // 120 is a multiple of both the 2-frame tap and the 24-frame rhythm, so the measured loop,
    // which counts from 0 again, carries on in phase with the trigger released.
    for (int i = 0; i < 120; ++i) { // warm up: pools and queues reach their size
        perFrame(i);
        world.Frame(1.0f / 60);
    }
    // Created after the warm-up so that early growth stays out of the average. Whatever perFrame
    // does is inside both the count and the timing.
    testing_support::CountAllocations allocations;
    int64_t frames = 0;
    for (auto _ : state) {
        perFrame(static_cast<int>(frames));
        world.Frame(1.0f / 60);
        ++frames;
    }
    // The count is read before the counters and the map are touched, as inserting there can
    // allocate. 30 allocations over 600 frames give 0.05; zero frames give 0 instead of a division
    // by zero.
    const double perFrameAllocs = frames ? double(allocations.count()) / double(frames) : 0;
    state.counters["allocs_per_frame"] = perFrameAllocs;
    g_allocsPerFrame[name] = perFrameAllocs;
}

void BM_BaselineIdleInput(benchmark::State& state) {
    World world;
    // Called only to have the system in the world; the reference is not needed.
    world.System<InputSystem>();
    RunFrames(state, "BM_BaselineIdleInput", world, [](int) {});
}
BENCHMARK(BM_BaselineIdleInput);

void BM_TouchDragTurns(benchmark::State& state) {
    World world;
    InputSystem& input = world.System<InputSystem>();
    auto asset = InputActionAsset::FromJson(ShippedAsset(), "InputOfPlayer.inputactions");
    Turner turner;
    asset->FindAction("Gameplay/Rotate", true)->performed.Add<&Turner::Rotate>(&turner);
    asset->Enable();
    // One Began comes ahead of all the moves and no Ended follows, so every Moved belongs to the
    // same held finger.
    input.QueueTouch(0, TouchPhase::Began, {540, 960});
    RunFrames(state, "BM_TouchDragTurns", world, [&](int i) {
        // x climbs from 540 to 739 one pixel a frame, then jumps back to 540, so the position
        // differs from the previous frame's each time.
        input.QueueTouch(0, TouchPhase::Moved, {540.0f + static_cast<float>(i % 200), 960});
    });
    benchmark::DoNotOptimize(turner.total);
}
BENCHMARK(BM_TouchDragTurns);

void BM_OnScreenTriggerTaps(benchmark::State& state) {
    World world;
    InputSystem& input = world.System<InputSystem>();
    auto asset = InputActionAsset::FromJson(ShippedAsset(), "InputOfPlayer.inputactions");
    Turner turner;
    // Listening to cancelled counts releases, not presses.
    asset->FindAction("Gameplay/Fire", true)->cancelled.Add<&Turner::Fire>(&turner);
    asset->Enable();
    Entity& arena = world.CreateEntity("Arena", nullptr, false);
    // The path is set before SetActive(true), so it is already in place when the entity is
    // activated.
    arena.AddComponent<OnScreenControl>().controlPath = "<Gamepad>/rightTrigger";
    arena.SetActive(true);
    RunFrames(state, "BM_OnScreenTriggerTaps", world, [&](int i) {
        // Even frames press and odd frames release at the same point, making one tap every two
        // frames.
        if (i % 2 == 0)
            input.QueueTouch(0, TouchPhase::Began, {300, 700});
        else
            input.QueueTouch(0, TouchPhase::Ended, {300, 700});
    });
    state.counters["fires_per_frame"] =
        benchmark::Counter(turner.fires, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OnScreenTriggerTaps);

// Actions driven by interactions and composites: a trigger pressed and let go in a rhythm that
// starts, performs and cancels holds, taps and double taps, with the clock looked at every frame.
void BM_InteractionsOnTheClock(benchmark::State& state) {
    World world;
    InputSystem& input = world.System<InputSystem>();
    auto asset = InputActionAsset::FromJson(R"js({ "maps": [ { "name": "M", "actions": [
        { "name": "Charge", "type": "Button", "interactions": "hold(duration=0.1)" },
        { "name": "Jump", "type": "Button", "interactions": "tap,slowTap(duration=0.15)" },
        { "name": "Dash", "type": "Button", "interactions": "multiTap" },
        { "name": "Zoom", "type": "Value" } ],
      "bindings": [
        { "path": "<Gamepad>/rightTrigger", "action": "Charge" },
        { "path": "<Gamepad>/rightTrigger", "action": "Jump" },
        { "path": "<Gamepad>/rightTrigger", "action": "Dash" },
        { "path": "1DAxis", "action": "Zoom", "isComposite": true },
        { "name": "negative", "path": "<Gamepad>/leftTrigger", "isPartOfComposite": true },
        { "name": "positive", "path": "<Gamepad>/rightTrigger", "isPartOfComposite": true } ] } ] })js",
                                            "interactions.inputactions");
    Turner turner;
    for (const char* name : {"Charge", "Jump", "Dash"})
        asset->FindAction(name, true)->performed.Add<&Turner::Fire>(&turner);
    asset->Enable();
    // Dereferenced at once, so the path must resolve to a control.
    InputControl& trigger = *input.FindControl("<Gamepad>/rightTrigger");
    RunFrames(state, "BM_InteractionsOnTheClock", world, [&](int i) {
        // At 60 frames a second the presses at 0 and 4 last 2 frames, about 0.03 s, as quick taps.
        // The one at 8 lasts 12 frames, 0.2 s, beyond both the 0.1 s hold and the 0.15 s slow tap.
        // Frames 20 to 23 rest before the next round.
        const int beat = i % 24;
        if (beat == 0 || beat == 4 || beat == 8) input.QueueValue(trigger, 1.0f);
        if (beat == 2 || beat == 6 || beat == 20) input.QueueValue(trigger, 0.0f);
    });
    state.counters["performed_per_frame"] =
        benchmark::Counter(turner.fires, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InteractionsOnTheClock);

using Collector = bench_support::TimeCollector;

} // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const char* base = "BM_BaselineIdleInput";
    for (const char* name :
         {"BM_TouchDragTurns", "BM_OnScreenTriggerTaps", "BM_InteractionsOnTheClock"}) {
        // A command-line filter can leave out either benchmark. Testing count first keeps
        // operator[] from inserting an empty entry.
        if (!collector.ns.count(name) || !collector.ns.count(base) || collector.ns[base] <= 0)
            continue;
        std::printf("%s / %s = %.2f per frame; %.2f allocations per frame (goal 0)\n", name, base,
                    collector.ns[name] / collector.ns[base], g_allocsPerFrame[name]);
    }
    benchmark::Shutdown();
}
