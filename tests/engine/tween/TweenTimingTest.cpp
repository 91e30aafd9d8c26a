// When tweens take their start values, how time moves them, and the settings that shape it.
#include "engine/core/TypeRegistry.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace tween_tests;

namespace {
// In its first update: a zero-length scale tween, a half-second one and a half-second wait.
class StartsTogether : public Component {
public:
    uint64_t tweenDone = 0, waitDone = 0;
    // The negative value means not recorded yet, as the scales in this test do not go below 0.
    float scaleAtEndOfFirstFrame = -1;

protected:
    // All three are started in the same hook, so the tween and the wait begin from the same moment
    // and their end frames can be compared.
    void OnBeforeFirstFrame() override {
        Tweens::Scale(transform(), 0.0f, 0);
        Tweens::Scale(transform(), 3.0f, 0.5f)
            .OnComplete(TweenCallback([this] { tweenDone = Time::frameCount(); }, this));
        StartRoutine(Wait());
    }
    void OnEndOfFrame() override {
        // Keeps the first reading only, later frames being ignored once the value is no longer
        // negative.
        if (scaleAtEndOfFirstFrame < 0) scaleAtEndOfFirstFrame = transform().localScale().x;
    }
    Routine Wait() {
        co_await WaitForSeconds(0.5f);
        // Runs when the wait is over and notes the frame in which the routine was resumed.
        waitDone = Time::frameCount();
    }
};
} // namespace

class TweenTiming : public TweenTest {};

TEST_F(TweenTiming, DefaultEasingIsOutQuad) {
    Entity& e = Make("E");
    Tweens::MoveX(e.transform(), 1, 1);
    Frames(30);
    // Out-quad at half time: 1 - 0.5 * 0.5 = 0.75, where linear easing would give 0.5.
    EXPECT_NEAR(e.transform().position().x, 0.75f, 1e-5f);
}

// The tweens are made during frame 1, not before it, so the 30 frames of the half-second one run
// from frame 2 to frame 31. The wait has to come out at the same frame.
TEST_F(TweenTiming, ATweenStartedInAFrameTakesEffectBeforeItEndsAndKeepsPaceWithAWait) {
    Entity& e = Make("E");
    auto& c = e.AddComponent<StartsTogether>();
    Frames(1);
    EXPECT_EQ(c.scaleAtEndOfFirstFrame, 0.0f); // the zero-length tween landed in its own frame
    Frames(40);
    EXPECT_EQ(c.tweenDone, 31u);
    EXPECT_EQ(c.tweenDone, c.waitDone);
    EXPECT_EQ(e.transform().localScale(), Vec3(3));
}

TEST_F(TweenTiming, ADelayPostponesTheStartAndTheStartValueIsTakenWhenItEnds) {
    Entity& e = Make("E", {0, 0, 0});
    bool done = false;
    Tween t =
        Tweens::MoveX(e.transform(), 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] {
            done = true;
        });
    // Half of the 30 frames of delay, so the new position set below is in place before the start
    // value is taken.
    Frames(15);
    EXPECT_EQ(e.transform().position().x, 0.0f);
    e.transform().SetPosition({4, 0, 0}); // moved while the tween waits
    Frames(30);                           // 0.25 s into the move, which starts from 4
    // From 4 to 10 at half way: 4 + 6 * 0.5 = 7. A start value taken at creation would have given
    // 5.
    EXPECT_NEAR(e.transform().position().x, 7.0f, 1e-4f);
    // Frame 59; the delay and the move together take 60.
    Frames(14);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(e.transform().position().x, 10.0f);
}

// Three loops of 1 s: frames 90 and 150 both fall in the middle of a loop. On the final frame the
// value stays on the end instead of restarting at 0.
TEST_F(TweenTiming, LoopsRestartFromTheStartAndCompleteOnceAtTheEnd) {
    Entity& e = Make("E");
    int completions = 0;
    Tweens::MoveX(e.transform(), 1, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
        ++completions;
    });
    Frames(90);
    EXPECT_NEAR(e.transform().position().x, 0.5f, 1e-4f); // half way through the second loop
    Frames(60);
    EXPECT_NEAR(e.transform().position().x, 0.5f, 1e-4f);
    EXPECT_EQ(completions, 0);
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(e.transform().position().x, 1.0f);
}

TEST_F(TweenTiming, EndlessLoopsNeverComplete) {
    Entity& e = Make("E");
    bool completed = false;
    Tween t =
        Tweens::MoveX(e.transform(), 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
            completed = true;
        });
    // 20.25 s are 40 loops of 0.5 s and half of another. The tolerance allows for rounding
    // gathered over 1215 frames.
    Frames(60 * 20 + 15);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(e.transform().position().x, 0.5f, 1e-3f);
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
}

// A clock setting with the frame in which a tween of 1 s must end: 60 divided by the time scale on
// game time, so 120 at half speed, and 60 on real time whatever the scale.
struct Clock {
    const char* name;
    bool realTime;
    float timeScale;
    int framesToEnd; // -1: never moves
};

class TweenClocks : public TweenTest, public testing::WithParamInterface<Clock> {};

TEST_P(TweenClocks, GameTimeFollowsTheTimeScaleAndRealTimeIgnoresIt) {
    const Clock& c = GetParam();
    world().time().timeScale = c.timeScale;
    Entity& e = Make("E");
    Tween t = Tweens::MoveX(e.transform(), 1, 1).SetUpdate(c.realTime);
    // With no game time passing there is no end to wait for. The case checks 10 s of standing
    // still and returns early, because -1 is no frame count to step by.
    if (c.framesToEnd < 0) {
        Frames(600);
        EXPECT_EQ(e.transform().position().x, 0.0f);
        EXPECT_TRUE(t.IsActive());
        return;
    }
    // One frame short of the expected end, so that both an early and a late finish are caught.
    Frames(c.framesToEnd - 1);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(e.transform().position().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenClocks,
    testing::Values(Clock{"Game", false, 1, 60}, Clock{"GameHalfSpeed", false, 0.5f, 120},
                    Clock{"GamePaused", false, 0, -1}, Clock{"Real", true, 1, 60},
                    Clock{"RealWhilePaused", true, 0, 60}, Clock{"RealAtDoubleSpeed", true, 2, 60}),
    [](const testing::TestParamInfo<Clock>& i) { return std::string(i.param.name); });

// The given vector is added to the value at the start, per component: (2, 0, 0) + (1, 1, 0) for
// the move and (2, 2, 2) + (-1, 0, 1) for the scale.
TEST_F(TweenTiming, RelativeEndsAreOffsetsFromTheStart) {
    Entity &a = Make("A", {2, 0, 0}), &b = Make("B", {0, 0, 0});
    b.transform().SetLocalScale({2, 2, 2});
    Tweens::Move(a.transform(), {1, 1, 0}, 0.5f).SetRelative();
    Tweens::Scale(b.transform(), Vec3{-1, 0, 1}, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(a.transform().position(), Vec3(3, 1, 0));
    EXPECT_EQ(b.transform().localScale(), Vec3(1, 2, 3));
}

// From makes the given value the start and the current one the end. With true the value is an
// offset, so b jumps to 1 + 5 = 6, and both return to 1.
TEST_F(TweenTiming, FromJumpsToTheGivenValueNowAndTweensBack) {
    Entity &a = Make("A", {1, 0, 0}), &b = Make("B", {1, 0, 0});
    Tweens::MoveX(a.transform(), 5, 0.5f).From();
    Tweens::MoveX(b.transform(), 5, 0.5f).From(true);
    EXPECT_EQ(a.transform().position(), Vec3(5, 0, 0)); // at once, before any frame
    EXPECT_EQ(b.transform().position(), Vec3(6, 0, 0));
    Frames(30);
    EXPECT_EQ(a.transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(b.transform().position(), Vec3(1, 0, 0));
}

TEST_F(TweenTiming, APausedTweenHoldsAndPlayResumesWhereItWas) {
    Entity& e = Make("E");
    Tween t = Tweens::MoveX(e.transform(), 1, 1).SetEase(Ease::Linear);
    Frames(30);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Longer than the whole tween, so any time counted during the pause would finish it.
    Frames(100);
    EXPECT_NEAR(e.transform().position().x, 0.5f, 1e-5f);
    t.Play();
    // 30 frames before the pause and 29 after it: one more is needed to make up the full second.
    Frames(29);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(e.transform().position().x, 1.0f);
}

// Complete must work in whatever state the tween is. After 90 frames the finite one is still in
// its 2 s delay, and the endless one is in the middle of its second loop.
TEST_F(TweenTiming, CompleteJumpsToTheEndAtOnce) {
    Entity &a = Make("A"), &b = Make("B");
    std::vector<std::string> calls;
    Tween finite = Tweens::MoveX(a.transform(), 3, 10).SetDelay(2).OnComplete([&] {
        calls.push_back("finite");
    });
    Tween endless = Tweens::MoveX(b.transform(), 2, 1).SetLoops(-1).OnComplete([&] {
        calls.push_back("endless");
    });
    Frames(90);
    finite.Complete();
    endless.Complete(); // the end of its current loop
    // No frame has run since the two calls, so the callbacks were made from within Complete, in
    // the order of the calls.
    EXPECT_THAT(calls, testing::ElementsAre("finite", "endless"));
    EXPECT_EQ(a.transform().position().x, 3.0f);
    EXPECT_EQ(b.transform().position().x, 2.0f);
    EXPECT_FALSE(finite.IsActive());
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTiming, TimingSettingsAreIgnoredOnceATweenHasStarted) {
    Entity& e = Make("E");
    Tween t = Tweens::MoveX(e.transform(), 1, 1);
    Frames(1);
    // Neither value may take effect: a delay of 5 s and four loops would make the duration much
    // longer. The calls do not throw but leave a warning in the log.
    t.SetDelay(5).SetLoops(4);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    EXPECT_FALSE(log().Texts(LogLevel::Warning).empty());
    // Frame 60, the original end.
    Frames(59);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTiming, CustomCurvesEaseLikeTheirFunctionAndFallBackToLinearWithoutTheirOwner) {
    struct Steps : Component {
        // A step makes the curve easy to tell from linear: 0 before half time and 1 from there on.
        float Evaluate(float t) const { return t < 0.5f ? 0.0f : 1.0f; }
    };
    Entity &a = Make("A"), &b = Make("B"), &c = Make("C");
    Entity& owner = Make("Curve");
    auto& curve = owner.AddComponent<Steps>();
    Tweens::MoveX(a.transform(), 1, 1).SetEase<&Steps::Evaluate>(curve);
    // The plus sign turns the lambda into a plain function pointer, a form that needs no owner.
    Tweens::MoveX(b.transform(), 1, 1).SetEase(+[](float t) { return t * t * t; });
    Tweens::MoveX(c.transform(), 1, 1).SetEase<&Steps::Evaluate>(curve);
    // At 0.4 of the duration the step still gives 0 and the cube gives 0.4 * 0.4 * 0.4 = 0.064.
    Frames(24);
    EXPECT_EQ(a.transform().position().x, 0.0f);
    EXPECT_NEAR(b.transform().position().x, 0.064f, 1e-4f);
    // Takes the curve component away with its entity while the tweens that use it are still
    // running.
    world().DestroyImmediate(owner);
    Frames(6);
    // At half time the step would have given 1, so 0.5 shows that c now eases linearly.
    EXPECT_NEAR(c.transform().position().x, 0.5f, 1e-4f);
}
