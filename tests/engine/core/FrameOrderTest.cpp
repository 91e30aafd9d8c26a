/*
 * Pins down the order of the steps inside one world frame. Systems, components and routines each
 * note their step through one global pointer, which the fixture aims at its own list for the
 * length of a test. The tests then compare that list with the expected order, count fixed steps,
 * let an update throw and add a component in the middle of a frame.
 */
#include "engine/core/Entity.h"
#include "engine/core/Routine.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {
// Null outside a FrameOrderTest, in which case notes are dropped.
std::vector<std::string>* g_order = nullptr;
void Note(const std::string& s) {
    if (g_order) g_order->push_back(s);
}

class Probe : public WorldSystem {
public:
    void OnInputUpdate() override { Note("input"); }
    void OnPhysicsStep(float) override { Note("physics"); }
    void OnAfterUpdate() override { Note("after-update"); }
    void OnTweenUpdate() override { Note("tweens"); }
    void OnRender() override { Note("render"); }
    void OnEndOfFrame() override { Note("system-end"); }
};

class Stepper : public Component {
public:
    std::string name;
    // The routines wait before they note, so starting one writes nothing; each note marks the
    // point in the frame where the routine is resumed.
    Routine Waits() {
        for (;;) {
            co_await NextFrame();
            Note(name + ":routine");
        }
    }
    Routine FixedWaits() {
        for (;;) {
            co_await NextFixedStep();
            Note(name + ":fixed-routine");
        }
    }
    Routine EndWaits() {
        for (;;) {
            co_await EndOfFrame();
            Note(name + ":end-routine");
        }
    }

protected:
    void OnBeforeFirstFrame() override { Note(name + ":start"); }
    void OnUpdate() override { Note(name + ":update"); }
    void OnFixedUpdate() override { Note(name + ":fixed"); }
    void OnEndOfFrame() override { Note(name + ":end"); }
};

// Throws from every update, to show that the error stays with this component.
class Failing : public Component {
protected:
    void OnUpdate() override { throw NullReferenceError("nothing here"); }
};
} // namespace

class FrameOrderTest : public HeadlessTest {
protected:
    std::vector<std::string> order;
    void SetUp() override { g_order = &order; }
    void TearDown() override { g_order = nullptr; }
};

TEST_F(FrameOrderTest, OneFrameRunsItsStepsInTheFixedOrder) {
    world().System<Probe>();
    Entity& e = world().CreateEntity("e");
    auto& a = e.AddComponent<Stepper>();
    a.name = "a";
    auto& b = e.AddComponent<Stepper>();
    b.name = "b";
    a.StartRoutine(a.Waits());
    a.StartRoutine(a.FixedWaits());
    a.StartRoutine(a.EndWaits());
    // The components start after the fixed step of their first frame, so the list has no
    // "a:fixed", while the routine waiting for a fixed step is already resumed ahead of the
    // physics.
    Step(1, 0.02f); // exactly one fixed step
    EXPECT_THAT(order,
                testing::ElementsAre("input", "a:fixed-routine", "physics", "a:start", "b:start",
                                     "a:update", "b:update", "after-update", "a:routine", "tweens",
                                     "render", "a:end", "b:end", "a:end-routine", "system-end"));
}

TEST_F(FrameOrderTest, FixedStepsFollowAccumulatedGameTime) {
    Entity& e = world().CreateEntity("e");
    e.AddComponent<Stepper>().name = "s";
    Step(1); // starts it (and no fixed step: 1/60 < 0.02)
    order.clear();
    // The time left from the first frame matters: 0.05 s alone would give only two steps of 0.02
    // s.
    Step(1, 0.05f);
    // 1/60 + 0.05 = 0.0667 s of game time: three fixed steps so far
    EXPECT_EQ(std::count(order.begin(), order.end(), "s:fixed"), 3);
}

TEST_F(FrameOrderTest, AFailingUpdateIsLoggedOnceAndTheOthersStillRun) {
    Entity& e = world().CreateEntity("e");
    e.AddComponent<Failing>();
    // Added after the failing component, so its update comes later in the walk and would be lost
    // if the exception ended it.
    e.AddComponent<Stepper>().name = "after";
    Step(1);
    EXPECT_THAT(order, testing::Contains("after:update"));
    EXPECT_EQ(log().Texts(LogLevel::Error).size(), 1u);
}

TEST_F(FrameOrderTest, ComponentsAddedDuringAFrameStartNextFrame) {
    // Adds one component from inside its own update; the flag keeps later frames from adding more.
    struct Spawner : Component {
        bool done = false;
        void OnUpdate() override {
            if (done) return;
            done = true;
            entity().AddComponent<Stepper>().name = "late";
        }
    };
    Entity& e = world().CreateEntity("e");
    e.AddComponent<Spawner>();
    Step(1);
    EXPECT_THAT(order, testing::Not(testing::Contains("late:update")));
    Step(1);
    // The list was not cleared between the frames, so it also shows that the newcomer got no end
    // step in the frame that added it.
    EXPECT_THAT(order, testing::ElementsAre("late:start", "late:update", "late:end"));
}
