// Delayed calls: real time, once, and only while their component can run them.
#include "framework/DoWithDelay.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using engine::Component;
using testing_support::HeadlessTest;

namespace {

// Adds no behaviour of its own; it only gives the delayed calls a component to run on.
class Host : public Component {};

class DoWithDelayTest : public HeadlessTest {
protected:
    Host& host = world().CreateEntity("Host").AddComponent<Host>();
    int calls = 0;
    // The callback holds a pointer to the fixture, so the counter can be reset between rounds
    // while new callbacks keep adding to the same one.
    std::function<void()> Count() {
        return [this] { ++calls; };
    }
};

TEST_F(DoWithDelayTest, FiresOnceAfterItsRealTimeEvenWhenTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    // The delay runs on unscaled time. With the time scale at 0, the call is still due after 1
    // second: nothing at 0.95, one call by 1.05, and no repeat in the 3 seconds after.
    host.StartRoutine(DoWithDelay(host, Count(), 1.0f));
    StepSeconds(0.95);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.1);
    EXPECT_EQ(calls, 1);
    StepSeconds(3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world().time().time, 0.0); // no game time passed at all
}

// Even without a delay the callback does not run inside StartRoutine. The count is 0 straight
// after the start, 1 after a single step, and still 1 five steps later.
TEST_F(DoWithDelayTest, ZeroOrNegativeTimeWaitsForTheNextFrame) {
    for (float time : {0.0f, -1.0f}) {
        calls = 0;
        host.StartRoutine(DoWithDelay(host, Count(), time));
        EXPECT_EQ(calls, 0) << time;
        Step();
        EXPECT_EQ(calls, 1) << time;
        Step(5);
        EXPECT_EQ(calls, 1) << time;
    }
}

TEST_F(DoWithDelayTest, PassesItsParameters) {
    std::vector<std::string> got;
    host.StartRoutine(DoWithDelay<int>(
        host, [&](int v) { got.push_back(std::to_string(v)); }, 7, 0.5f));
    // Started second but due first: 0.25 seconds falls within the first 0.3, while the 0.5 second
    // call comes by 0.6. The order of results follows the delays, not the order of starting.
    host.StartRoutine(DoWithDelay<std::string>(
        host, [&](std::string a, std::string b) { got.push_back(a + "+" + b); }, "left", "right",
        0.25f));
    StepSeconds(0.3);
    EXPECT_THAT(got, testing::ElementsAre("left+right"));
    StepSeconds(0.3);
    EXPECT_THAT(got, testing::ElementsAre("left+right", "7"));
}

// The component that runs the call is switched off, deactivated or destroyed during the wait.
struct Interruption {
    const char* name;
    // A plain function pointer, so the lambdas given for it may not capture; all they need arrives
    // as arguments.
    void (*interrupt)(engine::World& world, Host& host);
};

class DoWithDelayInterrupted : public DoWithDelayTest,
                               public testing::WithParamInterface<Interruption> {};

TEST_P(DoWithDelayInterrupted, NeverCalls) {
    // Every form of the call.
    host.StartRoutine(DoWithDelay(host, Count(), 1.0f));
    host.StartRoutine(DoWithDelay<int>(
        host, [this](int) { ++calls; }, 1, 1.0f));
    host.StartRoutine(DoWithDelay<int>(
        host, [this](int, int) { ++calls; }, 1, 2, 1.0f));
    // Half of the one second wait has passed here, so the interruption meets all three calls while
    // they are pending. The 2 seconds that follow go well beyond the time they were due.
    StepSeconds(0.5);
    GetParam().interrupt(world(), host);
    StepSeconds(2.0);
    EXPECT_EQ(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoWithDelayInterrupted,
    testing::Values(
        Interruption{"EntityDeactivated",
                     [](engine::World&, Host& h) { h.entity().SetActive(false); }},
        Interruption{"DeactivatedAndBackAgain",
                     [](engine::World&, Host& h) {
                         // Switching off ends the wait for good. Coming back at once, with no
                         // frame between, does not revive the call.
                         h.entity().SetActive(false);
                         h.entity().SetActive(true);
                     }},
        Interruption{"ComponentDisabled", [](engine::World&, Host& h) { h.SetEnabled(false); }},
        Interruption{"ComponentDisabledAndBackAgain",
                     [](engine::World&, Host& h) {
                         h.SetEnabled(false);
                         h.SetEnabled(true);
                     }},
        Interruption{"ComponentDestroyed", [](engine::World& w, Host& h) { w.Destroy(h); }},
        Interruption{"EntityDestroyed", [](engine::World& w, Host& h) { w.Destroy(h.entity()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoWithDelayTest, MissingCallbackFailsWithANullReferenceWhenTheWaitEnds) {
    // An empty callback is accepted at the start and fails only when it is due: no error by 0.4
    // seconds, one by 0.6.
    host.StartRoutine(DoWithDelay(host, std::function<void()>(), 0.5f));
    StepSeconds(0.4);
    EXPECT_EQ(log().Count("NullReferenceError"), 0u);
    StepSeconds(0.2);
    EXPECT_EQ(log().Count("NullReferenceError"), 1u);
    // The engine carries on.
    host.StartRoutine(DoWithDelay(host, Count(), 0.0f));
    // The host still runs new calls after the failure, so one broken callback does not end its
    // ability to start routines.
    Step();
    EXPECT_EQ(calls, 1);
}

} // namespace
