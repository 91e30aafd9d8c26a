// Controller rumble for haptics, frame pacing, the window's pause and flush, and where a
// frame's time goes.
#include "engine/desktop/AppLifecycle.h"
#include "engine/desktop/FrameLimiter.h"
#include "engine/desktop/GameControllers.h"
#include "engine/desktop/RumbleHaptics.h"
#include "tests/engine/desktop/VirtualPad.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace desktop_test {
namespace {

using engine::desktop::RumbleHaptics;
using engine::sdk::HapticType;

class Rumble : public testing_support::HeadlessTest {
protected:
    // Starts with no controller open: a virtual pad gets rumbles only after a test passes its
    // device index to Open.
    engine::desktop::GameControllers controllers;
};

TEST_F(Rumble, APlayRumblesEachControllerAndWritesItsLogLine) {
    VirtualPad pad;
    controllers.Open(pad.deviceIndex());
    RumbleHaptics haptics(controllers);
    haptics.PlayHaptic(HapticType::LightImpact);
    ASSERT_EQ(pad.rumbles.size(), 1u);
    auto light = RumbleHaptics::RumbleFor(HapticType::LightImpact);
    // The strength is a fraction that is scaled to SDL's 16-bit range, and the cast cuts off the
    // rest: 0.5 would give 32767.
    EXPECT_EQ(pad.rumbles[0].high, static_cast<Uint16>(light.high * 65535));
    haptics.PlayHaptic(HapticType::Failure);
    ASSERT_EQ(pad.rumbles.size(), 2u);
    EXPECT_GT(pad.rumbles[1].low, pad.rumbles[0].low);
    haptics.Vibrate(30);
    EXPECT_EQ(pad.rumbles.size(), 3u);
    EXPECT_EQ(haptics.rumbleCount(), 3);
    EXPECT_TRUE(log().Contains("[Haptics] LightImpact"));
    EXPECT_TRUE(log().Contains("[Haptics] Failure"));
    EXPECT_TRUE(log().Contains("[Haptics] Vibrate 30 ms"));
}

TEST_F(Rumble, AFailureRumblesLongerAndHarderThanALightImpact) {
    auto light = RumbleHaptics::RumbleFor(HapticType::LightImpact);
    auto selection = RumbleHaptics::RumbleFor(HapticType::Selection);
    auto failure = RumbleHaptics::RumbleFor(HapticType::Failure);
    EXPECT_LE(light.milliseconds, 60u);
    EXPECT_LE(selection.milliseconds, 60u);
    // The bound is relative, so the two lengths must be tuned together: a light impact of 15 ms
    // would need a failure of at least 60 ms.
    EXPECT_GE(failure.milliseconds, 4 * light.milliseconds);
    EXPECT_GT(failure.low, light.low);
    EXPECT_EQ(RumbleHaptics::RumbleForVibration(30).milliseconds, 30u);
    // A negative length becomes 0 instead of wrapping round to a huge unsigned one.
    EXPECT_EQ(RumbleHaptics::RumbleForVibration(-5).milliseconds, 0u);
}

TEST_F(Rumble, TheGlobalSwitchStopsRumbleAndKeepsPlaysAway) {
    VirtualPad pad;
    controllers.Open(pad.deviceIndex());
    RumbleHaptics haptics(controllers);
    haptics.PlayHaptic(HapticType::Failure);
    haptics.SetHapticsActive(false);
    // Switching off sends a rumble of its own with zero strength, which is the second entry here.
    // The two plays that follow add no entry and are counted as suppressed instead.
    ASSERT_EQ(pad.rumbles.size(), 2u);
    EXPECT_EQ(pad.rumbles[1].low, 0); // the running rumble is stopped
    EXPECT_EQ(pad.rumbles[1].high, 0);
    haptics.PlayHaptic(HapticType::LightImpact);
    haptics.Vibrate(30);
    EXPECT_EQ(pad.rumbles.size(), 2u);
    EXPECT_EQ(haptics.suppressedCount(), 2);
    EXPECT_TRUE(log().Contains("[Haptics] Off"));
    // Switching back on sends nothing by itself: the third entry comes from the play after it, and
    // the two suppressed plays are not made up.
    haptics.SetHapticsActive(true);
    haptics.PlayHaptic(HapticType::LightImpact);
    EXPECT_EQ(pad.rumbles.size(), 3u);
}

TEST_F(Rumble, WithoutAControllerOnlyTheLogLineIsWritten) {
    RumbleHaptics haptics(controllers);
    haptics.PlayHaptic(HapticType::Selection);
    // Only rumbles that reach a controller are counted, while the log line is written either way.
    EXPECT_EQ(haptics.rumbleCount(), 0);
    EXPECT_TRUE(log().Contains("[Haptics] Selection"));
}

TEST_F(Rumble, AskingForOneControllerShakesOnlyThatOne) {
    VirtualPad a("A"), b("B");
    controllers.Open(a.deviceIndex());
    controllers.Open(b.deviceIndex());
    RumbleHaptics haptics(controllers);
    engine::sdk::HapticOptions only;
    // Open takes SDL's device index, a place in the current list of devices, but the option takes
    // the instance id, which stays with a device while it is connected. The two numbers must not
    // be swapped.
    only.controllerId = b.instanceId();
    haptics.PlayHaptic(HapticType::LightImpact, only);
    EXPECT_TRUE(a.rumbles.empty());
    EXPECT_EQ(b.rumbles.size(), 1u);
    // (SDL skips a repeat of the rumble already running, so ask for another one.)
    haptics.PlayHaptic(HapticType::Failure);
    // Without a controller id the play goes to both pads, so each count rises by one.
    EXPECT_EQ(a.rumbles.size(), 1u);
    EXPECT_EQ(b.rumbles.size(), 2u);
}

TEST(FrameLimiter, HoldsTheRateOnAScheduleThatMakesUpSmallOverruns) {
    engine::desktop::FrameLimiter limiter;
    limiter.SetTargetFrameRate(50); // 20 ms
    struct Step {
        double frameSeconds; // how long the frame took
        double wait;         // what the limiter asks for after it
    };
    // Starting at t = 0: quick frames wait out their period; a 30 ms frame is made up by the
    // next ones (no wait) until the schedule is met again.
    const Step steps[] = {{0.000, 0.0}, {0.005, 0.015}, {0.005, 0.015},
                          {0.030, 0.0}, {0.005, 0.005}, {0.005, 0.015}};
    // A simulated clock, moved on by each frame and by each wait, so nothing really sleeps. In
    // milliseconds the deadlines are 0, 20, 40, 60, 80 and 100. The slow frame ends at 70, past
    // 60, and gets no wait; the next ends at 75 and waits only 5, which puts it back on the
    // schedule at 80.
    double now = 0;
    for (const Step& s : steps) {
        now += s.frameSeconds;
        double wait = limiter.Pace(now);
        EXPECT_NEAR(wait, s.wait, 1e-9) << "at " << now;
        now += wait;
    }
}

TEST(FrameLimiter, AfterALongStallItStartsAfreshAndOffMeansNoWait) {
    engine::desktop::FrameLimiter limiter;
    limiter.SetTargetFrameRate(60);
    limiter.Pace(0);
    EXPECT_EQ(limiter.Pace(2.0), 0); // two seconds late: no burst of catch-up frames
    // The stall moved the schedule to start at 2.0, so the next frame is due one period later; 1
    // ms of that has passed, leaving about 15.7 ms.
    EXPECT_NEAR(limiter.Pace(2.001), 1.0 / 60 - 0.001, 1e-9);
    limiter.SetTargetFrameRate(0);
    EXPECT_EQ(limiter.Pace(2.002), 0);
    EXPECT_EQ(limiter.Pace(2.003), 0);
}

// The lower bound is strict, but the upper one is loose because a busy system may wake the thread
// late.
TEST(FrameLimiter, SleepWaitsAboutAsLongAsAsked) {
    double start = engine::desktop::FrameLimiter::Now();
    engine::desktop::FrameLimiter::Sleep(0.01);
    double slept = engine::desktop::FrameLimiter::Now() - start;
    EXPECT_GE(slept, 0.01);
    EXPECT_LT(slept, 0.2);
}

// SDL reports window changes under one event type and puts the kind of change in window.event, so
// both have to be set. The other fields stay zero.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

SDL_Event AppEvent(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(AppLifecycle, MinimisingPausesAndFlushesRestoringResumes) {
    engine::desktop::AppLifecycle life;
    int flushes = 0;
    life.onFlush = [&] { ++flushes; };
    EXPECT_TRUE(life.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_TRUE(life.paused());
    EXPECT_EQ(flushes, 1);
    life.Handle(WindowEvent(SDL_WINDOWEVENT_HIDDEN)); // already paused: no second flush
    EXPECT_EQ(flushes, 1);
    life.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(life.paused());
    // Restoring also marks the window as resized. TakeResized clears the mark as it reads it, so
    // the second call gives false.
    EXPECT_TRUE(life.TakeResized());
    EXPECT_FALSE(life.TakeResized());
    EXPECT_FALSE(life.quitRequested());
}

TEST(AppLifecycle, QuittingAndTheBackgroundFlush) {
    struct Case {
        SDL_Event event;
        bool quits, pauses;
    };
    for (const Case& c : {Case{AppEvent(SDL_QUIT), true, false},
                          Case{WindowEvent(SDL_WINDOWEVENT_CLOSE), true, false},
                          Case{AppEvent(SDL_APP_TERMINATING), true, false},
                          Case{AppEvent(SDL_APP_WILLENTERBACKGROUND), false, true}}) {
        // A fresh object for each case, since a pause or quit left over from the one before would
        // hold back the flush.
        engine::desktop::AppLifecycle life;
        int flushes = 0;
        life.onFlush = [&] { ++flushes; };
        EXPECT_TRUE(life.Handle(c.event));
        EXPECT_EQ(flushes, 1) << c.event.type;
        EXPECT_EQ(life.quitRequested(), c.quits) << c.event.type;
        EXPECT_EQ(life.paused(), c.pauses) << c.event.type;
        life.RequestQuit(); // a second quit does not flush again
        // The three quitting events have already flushed, so the count stays at 1. Going to the
        // background only paused, so the quit after it is a first quit and flushes again, making
        // 2.
        EXPECT_EQ(flushes, c.quits ? 1 : 2);
    }
    engine::desktop::AppLifecycle life;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Handle returns false for an event that is no concern of the lifecycle, here a key press.
    EXPECT_FALSE(life.Handle(key));
    EXPECT_TRUE(life.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)));
    EXPECT_TRUE(life.TakeResized());
    EXPECT_FALSE(life.paused());
}

// A system that spends a known time in two of the frame's parts.
class SlowSystem : public engine::WorldSystem {
public:
    // Runs once per fixed step, so its cost grows with the number of steps in a frame, unlike
    // OnRender's.
    void OnPhysicsStep(float) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    void OnRender() override { std::this_thread::sleep_for(std::chrono::milliseconds(6)); }
};

TEST_F(Rumble, AFrameSaysWhereItsTimeWent) {
    world().AddSystem<SlowSystem>();
    // 0.05 s of game time is two fixed steps of 0.02 s: 8 ms of physics.
    world().Frame(0.05f);
    const engine::FrameTimings& t = world().lastFrameTimings();
    // The lower bounds hold on any machine, because sleep_for never returns early. The upper ones
    // leave room for a thread that wakes late.
    EXPECT_GE(t.physics, 0.008);
    EXPECT_LT(t.physics, 0.008 + 0.05);
    EXPECT_GE(t.render, 0.006);
    EXPECT_LT(t.navigation, 0.003);
    EXPECT_GE(t.total, t.physics + t.render);
    EXPECT_NEAR(t.total, t.logic() + t.physics + t.navigation + t.render, 1e-6);
    world().Frame(0.001f); // no fixed step this time
    // Even with 0.01 s left over from the first frame, 0.011 s is short of a 0.02 s step. The
    // exact 0 also shows that timings start anew each frame instead of adding up.
    EXPECT_EQ(world().lastFrameTimings().physics, 0);
}

} // namespace
} // namespace desktop_test
