/*
 * Checks routines, the coroutines that components start: what each kind of wait resumes on, how
 * awaited children run, and what ends a routine early. StartRoutine runs the body at once up to
 * its first wait, and stepping the world resumes it from there. The bodies record their progress
 * as strings, which the tests compare in order. Routines that die with their entity record into
 * globals instead, and SetUp must clear those before each test.
 */
#include "engine/core/Routine.h"
#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

#include <optional>
#include <utility>

using namespace engine;
using testing_support::HeadlessTest;

namespace {
class Runner : public Component {
public:
    std::vector<std::string> trace;
    double startedAt = 0;

    // Records the frame in which the wait ended, so a test can check the exact frame and not just
    // that the routine woke.
    Routine Sleep(float seconds, bool real) {
        if (real)
            co_await WaitForSecondsRealtime(seconds);
        else
            co_await WaitForSeconds(seconds);
        trace.push_back("woke@" + std::to_string(world().time().frameCount));
    }
    Routine Child(std::string tag) {
        trace.push_back(tag + ":in");
        co_await NextFrame();
        trace.push_back(tag + ":out");
    }
    Routine Parent() {
        trace.push_back("parent:begin");
        co_await Child("c1");
        co_await Child("c2");
        trace.push_back("parent:end");
    }
    // The wait comes first so that the throw happens while the world resumes the routine, not
    // inside StartRoutine.
    Routine Fails() {
        co_await NextFrame();
        throw NotImplementedError("Thing Lauch()");
    }
    Routine Forever() {
        for (;;) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        trace.push_back("before");
        // An ordinary call that returns here, so the body runs on to the wait below; the routine
        // ends there.
        StopAllRoutines();
        co_await NextFrame();
        trace.push_back("after"); // never reached
    }
    Routine Steps() {
        co_await NextFixedStep();
        trace.push_back("fixed");
        co_await EndOfFrame();
        trace.push_back("end");
    }
};
} // namespace

class RoutineTest : public HeadlessTest {
protected:
    // Member order matters: e must be created before r, which is added to it.
    Entity& e = world().CreateEntity("runner");
    Runner& r = e.AddComponent<Runner>();
};

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    // At scale 0 game time stands still, so the first routine cannot wake however many frames
    // pass.
    Time::SetTimeScale(0);
    r.StartRoutine(r.Sleep(1.0f, false));
    r.StartRoutine(r.Sleep(1.0f, true));
    // Real time here also advances by the step given, not by the wall clock: 20 frames of 0.05 s
    // make the 1 s, hence woke@20, with one frame to spare.
    StepSeconds(1.05, 0.05f);
    ASSERT_EQ(r.trace.size(), 1u); // only the real-time one
    EXPECT_EQ(r.trace[0], "woke@20");
    Time::SetTimeScale(1);
    // The game-time wait used up nothing while the scale was 0, so it needs this whole second.
    StepSeconds(1.0, 0.05f);
    EXPECT_EQ(r.trace.size(), 2u);
}

TEST_F(RoutineTest, LongAndShortWaitsWakeOnTheFirstFrameAtOrPastTheirTime) {
    // 40 s is past the timer wheel's horizon; 1 ms is shorter than one of its buckets.
    struct Case {
        float wait, dt;
        // Frames from the start of the wait to the wake, not an absolute frame number.
        uint64_t frame;
    };
    // The expected frame is wait / dt rounded up: 40 / 0.25 = 160, and 0.001 s is over within the
    // first 0.02 s frame. For 1.0 s at 0.3 s a frame, three frames give only 0.9 and the fourth
    // gives 1.2, so it wakes on frame 4. 0.5 / 0.25 is exactly 2, and reaching the time counts as
    // past it.
    for (Case c : {Case{40.0f, 0.25f, 160}, Case{0.001f, 0.02f, 1}, Case{1.0f, 0.3f, 4},
                   Case{0.5f, 0.25f, 2}}) {
        Entity& owner = world().CreateEntity("owner");
        auto& runner = owner.AddComponent<Runner>();
        // The cases share one world whose frame count keeps rising, so each measures from its own
        // start.
        uint64_t start = world().time().frameCount;
        runner.StartRoutine(runner.Sleep(c.wait, false));
        // The limit of 200 lies above the longest case, 160 frames, and ends the loop if the
        // routine never wakes.
        for (int i = 0; i < 200 && runner.trace.empty(); ++i)
            Step(1, c.dt);
        ASSERT_EQ(runner.trace.size(), 1u) << c.wait;
        EXPECT_EQ(runner.trace[0], "woke@" + std::to_string(start + c.frame)) << c.wait;
    }
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameNotNow) {
    r.StartRoutine(r.Sleep(0.0f, false));
    // Even a wait of zero suspends, so nothing is recorded inside StartRoutine.
    EXPECT_TRUE(r.trace.empty());
    Step();
    EXPECT_THAT(r.trace, testing::ElementsAre("woke@1"));
}

namespace {
enum class Wait { NextFrame, ZeroSeconds, ZeroRealSeconds };

// Starts one routine from an OnUpdate; the routine waits once and notes the frames.
class StartsInUpdate : public Component {
public:
    // Set by the test to ask for one routine; empty means that OnUpdate does nothing.
    std::optional<Wait> wait;
    std::vector<std::string> trace;

    Routine WaitOnce(Wait w) {
        Note("began");
        switch (w) {
        case Wait::NextFrame:
            co_await NextFrame();
            break;
        case Wait::ZeroSeconds:
            co_await WaitForSeconds(0);
            break;
        case Wait::ZeroRealSeconds:
            co_await WaitForSecondsRealtime(0);
            break;
        }
        Note("resumed");
    }

protected:
    void OnUpdate() override {
        // The exchange empties wait as it reads it, so later updates do not start a second
        // routine.
        if (wait) StartRoutine(WaitOnce(*std::exchange(wait, std::nullopt)));
    }

private:
    void Note(const char* what) {
        trace.push_back(std::string(what) + "@" + std::to_string(world().time().frameCount));
    }
};
} // namespace

TEST_F(RoutineTest, AWaitForTheNextFrameBegunDuringAnUpdateResumesInTheNextFrame) {
    // The frame's routine step comes after its updates; it must leave these waits alone.
    for (Wait w : {Wait::NextFrame, Wait::ZeroSeconds, Wait::ZeroRealSeconds}) {
        Entity& owner = world().CreateEntity("owner");
        auto& s = owner.AddComponent<StartsInUpdate>();
        // Gives the new component a frame with nothing to do before the wait is armed.
        Step();
        // Step raises the frame count before it runs the updates, so the routine begins at the
        // present count plus one. In the first round the count is 1 here, giving began@2 and
        // resumed@3.
        const uint64_t frame = world().time().frameCount + 1;
        s.wait = w;
        Step(3);
        EXPECT_THAT(s.trace, testing::ElementsAre("began@" + std::to_string(frame),
                                                  "resumed@" + std::to_string(frame + 1)))
            << "wait " << static_cast<int>(w);
    }
}

TEST_F(RoutineTest, ChildRoutinesRunInsideTheirParent) {
    r.StartRoutine(r.Parent());
    EXPECT_THAT(r.trace, testing::ElementsAre("parent:begin", "c1:in"));
    // The first frame ends c1 and, in the same resumption, enters c2; the second ends c2 and the
    // parent. Returning from a child costs no extra frame.
    Step(2);
    EXPECT_THAT(r.trace, testing::ElementsAre("parent:begin", "c1:in", "c1:out", "c2:in", "c2:out",
                                              "parent:end"));
    EXPECT_EQ(world().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DroppedWhenTheEntityLeavesTheHierarchyOrIsDestroyedButNotWhenDisabled) {
    r.StartRoutine(r.Forever());
    r.SetEnabled(false); // disabling the component alone keeps its routines
    Step();
    // One tick came from StartRoutine itself and one from the step.
    EXPECT_EQ(r.trace.size(), 2u);
    Entity& parent = world().CreateEntity("parent");
    e.SetParent(&parent);
    // The entity's own active flag is untouched; being under an inactive parent is enough to drop
    // its routines.
    parent.SetActive(false);
    Step(3);
    EXPECT_EQ(r.trace.size(), 2u);
    EXPECT_EQ(world().routines().RunningCount(), 0u);

    // StartRoutine refuses an inactive entity, so the parent has to be active again before the
    // next routine.
    parent.SetActive(true);
    r.StartRoutine(r.Forever());
    // The routine belongs to the child; destroying the parent takes the child and its routine
    // along.
    world().Destroy(parent);
    Step(3);
    EXPECT_EQ(world().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineAndARoutineThatStopsItself) {
    RoutineHandle h = r.StartRoutine(r.Forever());
    EXPECT_TRUE(r.IsRoutineRunning(h));
    r.StopRoutine(h);
    EXPECT_FALSE(r.IsRoutineRunning(h));
    r.StopRoutine(h); // stopping twice is harmless
    // Removes the tick that Forever recorded when it started, so that only StopsItself shows
    // below.
    r.trace.clear();
    r.StartRoutine(r.StopsItself());
    Step(2);
    EXPECT_THAT(r.trace, testing::ElementsAre("before"));
    EXPECT_EQ(world().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AFailingRoutineLogsOneLineAndEnds) {
    r.StartRoutine(r.Fails());
    // Started after the failing routine, to show that the exception does not keep the others from
    // being resumed.
    r.StartRoutine(r.Forever());
    Step(3);
    auto errors = log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "NotImplementedError: Thing Lauch()");
    EXPECT_EQ(world().routines().RunningCount(), 1u); // the other one goes on
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaits) {
    r.StartRoutine(r.Steps());
    // A fixed step falls due only when enough frame time has built up: 0.01 s is too little, and
    // the second frame brings it to 0.02 s.
    Step(1, 0.01f); // no fixed step yet
    EXPECT_TRUE(r.trace.empty());
    Step(1, 0.01f);
    // The end-of-frame wait begins inside the fixed step and still finishes in that same frame.
    EXPECT_THAT(r.trace, testing::ElementsAre("fixed", "end"));
}

TEST_F(RoutineTest, StartingOnAnInactiveEntityWarnsAndRunsNothing) {
    e.SetActive(false);
    RoutineHandle h = r.StartRoutine(r.Forever());
    EXPECT_FALSE(h);
    // Forever records a tick before its first wait, so an empty trace proves that the body never
    // began.
    EXPECT_TRUE(r.trace.empty());
    EXPECT_TRUE(log().Contains("inactive"));
}

TEST_F(RoutineTest, FramesAreRecycledAfterWarmUp) {
    for (int i = 0; i < 10; ++i)
        r.StartRoutine(r.Sleep(0.01f, false));
    Step(2);
    // Read after the first ten routines have finished, when their frames are back in the pool for
    // reuse.
    size_t heap = RoutineFramePool::HeapAllocations();
    for (int round = 0; round < 5; ++round) {
        // Again ten at a time: more routines alive at once than in the warm-up could need new
        // memory.
        for (int i = 0; i < 10; ++i)
            r.StartRoutine(r.Sleep(0.01f, false));
        Step(2);
    }
    EXPECT_EQ(RoutineFramePool::HeapAllocations(), heap);
}

// ---- routines dropped with their entity ----------------------------------------------------

namespace {
// What the routines below note, kept outside the components (their memory goes with them), and
// the locals of routine frames that have been destroyed.
std::vector<std::string> g_notes;
// Counts the Local objects destroyed, which shows when a coroutine frame has really gone.
int g_dropped = 0;
struct Local {
    ~Local() { ++g_dropped; }
};

class Dropper : public Component {
public:
    // Never returns, so Outer stays suspended in its co_await, and dropping the pair has to
    // destroy two frames.
    Routine Inner() {
        Local inner;
        g_notes.push_back("inner:in");
        for (;;)
            co_await NextFrame();
    }
    Routine Outer() {
        Local outer;
        co_await Inner();
        g_notes.push_back("outer:after"); // never reached
    }
    // Destroys its own entity at once, then reaches its next wait.
    Routine EndsItsEntity() {
        Local local;
        co_await NextFrame();
        // The frame is still executing here, so it must outlive its entity until the next wait.
        // From this point the body uses only globals, as the component's memory may be gone.
        world().DestroyImmediate(entity());
        g_notes.push_back("after-destroy");
        co_await NextFrame();
        g_notes.push_back("resumed"); // never reached
    }
    // The tag is taken by value so that the coroutine frame owns a copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine Ticks(std::string tag) {
        for (;;) {
            co_await NextFrame();
            g_notes.push_back(tag);
        }
    }
    // On its next frame destroys `victim` at once and starts a fresh routine on `heir`.
    Routine Kills(Ref<Entity> victim, Dropper* heir) {
        co_await NextFrame();
        world().DestroyImmediate(*victim);
        // The new routine starts in the middle of the frame's batch of resumptions, and its first
        // wait must not be served by that same batch.
        heir->StartRoutine(heir->Ticks("heir"));
        g_notes.push_back("killed");
    }
};

class DroppedRoutineTest : public RoutineTest {
protected:
    void SetUp() override {
        g_notes.clear();
        g_dropped = 0;
    }
};
} // namespace

TEST_F(DroppedRoutineTest, DestroyingTheEntityDropsTheRoutineAndItsChildWithTheirLocals) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "at once" : "at the end of the frame");
        g_notes.clear();
        g_dropped = 0;
        Entity& owner = world().CreateEntity("owner");
        auto& d = owner.AddComponent<Dropper>();
        // A baseline, so that the final check concerns only the routines started here.
        const size_t before = world().routines().RunningCount();
        d.StartRoutine(d.Outer());
        Step();
        ASSERT_EQ(g_dropped, 0);
        if (immediate) {
            world().DestroyImmediate(owner);
            // Two locals, one in Outer and one in Inner.
            EXPECT_EQ(g_dropped, 2) << "both frames go as the entity goes";
        } else {
            world().Destroy(owner);
        }
        // Destroy takes effect at the end of a frame, so the deferred round needs a step before
        // its frames are gone.
        Step(2);
        EXPECT_EQ(g_dropped, 2);
        EXPECT_THAT(g_notes, testing::ElementsAre("inner:in"));
        EXPECT_EQ(world().routines().RunningCount(), before);
    }
}

TEST_F(DroppedRoutineTest, ARoutineThatDestroysItsEntityRunsToItsNextWaitAndNoFurther) {
    Entity& owner = world().CreateEntity("owner");
    auto& d = owner.AddComponent<Dropper>();
    Ref<Entity> ref(owner);
    const size_t before = world().routines().RunningCount();
    d.StartRoutine(d.EndsItsEntity());
    // One step covers everything: the routine resumes, destroys its entity, adds its note and is
    // dropped at its second wait.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_THAT(g_notes, testing::ElementsAre("after-destroy"));
    EXPECT_EQ(g_dropped, 1) << "dropped at its wait, its locals with it";
    EXPECT_EQ(world().routines().RunningCount(), before);
    Step(2);
    EXPECT_THAT(g_notes, testing::ElementsAre("after-destroy"));
}

TEST_F(DroppedRoutineTest, AWaitOfADroppedRoutineDoesNotWakeTheRoutineThatTakesItsPlace) {
    // The killer's routine resumes first in the frame's batch, destroys the victim (whose
    // routine waits in the same batch) and starts a new routine, which takes the freed place.
    Entity& killerEntity = world().CreateEntity("killer");
    auto& killer = killerEntity.AddComponent<Dropper>();
    Entity& victimEntity = world().CreateEntity("victim");
    auto& victim = victimEntity.AddComponent<Dropper>();
    Entity& heirEntity = world().CreateEntity("heir");
    auto& heir = heirEntity.AddComponent<Dropper>();
    const size_t before = world().routines().RunningCount();
    killer.StartRoutine(killer.Kills(Ref<Entity>(victimEntity), &heir));
    victim.StartRoutine(victim.Ticks("victim"));
    Step();
    EXPECT_THAT(g_notes, testing::ElementsAre("killed")) << "a new wait is for the next frame";
    Step();
    EXPECT_THAT(g_notes, testing::ElementsAre("killed", "heir"));
    // Only the heir's routine is left: the killer's has finished and the victim's was dropped.
    EXPECT_EQ(world().routines().RunningCount(), before + 1);
}
