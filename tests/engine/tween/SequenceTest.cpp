// Sequences: placement of tweens, intervals and callbacks on one timeline, loops, nesting.
#include "tests/engine/tween/TweenFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace tween_tests;
using testing::ElementsAre;

// Builds sequences on a headless world, steps it by whole frames and compares transforms, callback
// records and handle states with times worked out by hand. Chained calls place items on a
// sequence's timeline, and many checks straddle a boundary: one frame short of it, then on it. At
// 60 frames a second 0.25 s is 15 frames, so frame counts stand in for times. Two parameterised
// fixtures repeat one test body, over two clocks and over a table of refused builds. A sequence
// has to be laid out before its first frame, because running starts it and closes it to additions.
class Sequences : public TweenTest {};

namespace {
// Move x to 2 over 0.5 s with a joined 0.25 s scale, a 0.25 s pause, then y to 3 over 0.5 s:
// 1.25 s in all.
Sequence JoinAndInterval(Entity& e) {
    Sequence s = Tweens::NewSequence();
    // Join starts the scale with the move before it, at 0, while AppendInterval goes to the end of
    // the timeline: the pause runs 0.5..0.75, not from 0.25 where the shorter scale ends. The y
    // move then takes 0.75..1.25.
    s.Append(Tweens::MoveX(e.transform(), 2, 0.5f))
        .Join(Tweens::Scale(e.transform(), 4.0f, 0.25f))
        .AppendInterval(0.25f)
        .Append(Tweens::MoveY(e.transform(), 3, 0.5f));
    return s;
}
} // namespace

// One clock setting for the shared timing test. Both settings used have to advance the sequence by
// a full 1/60 s a frame, since the test's frame counts are fixed.
struct SequenceClock {
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Handed to SetUpdate: true makes the sequence run on real time and ignore timeScale.
    bool realTime;
    float timeScale;
};

class SequenceOnTime : public TweenTest, public testing::WithParamInterface<SequenceClock> {};

TEST_P(SequenceOnTime, JoinAndIntervalCompleteAfterTheirTotalLength) {
    // Set before the sequence is built, so that no frame runs at the default scale.
    world().time().timeScale = GetParam().timeScale;
    Entity& e = Make("E");
    bool done = false;
    // The settings made here apply to the whole sequence; the tweens inside are given no clock of
    // their own.
    Sequence s = JoinAndInterval(e).SetUpdate(GetParam().realTime).OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    // Frame 15 is 0.25 s: the joined scale is just finished and the x move is half way.
    Frames(15);
    EXPECT_EQ(e.transform().localScale(), Vec3(4)); // the joined tween ran beside the first
    EXPECT_LT(e.transform().position().x, 2.0f);
    Frames(15);
    EXPECT_EQ(e.transform().position(), Vec3(2, 0, 0));
    // Frame 44, about 0.733 s, is the last one inside the pause; the y move begins at 0.75 s,
    // frame 45.
    Frames(14); // the interval: nothing moves
    EXPECT_EQ(e.transform().position(), Vec3(2, 0, 0));
    // Frame 74. The full 1.25 s is 75 frames, so completion must wait for the single frame that
    // follows.
    Frames(30);
    EXPECT_FALSE(done);
    EXPECT_TRUE(s.IsActive());
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(e.transform().position(), Vec3(2, 3, 0));
}

INSTANTIATE_TEST_SUITE_P(Tween, SequenceOnTime,
                         testing::Values(SequenceClock{"GameTime", false, 1},
                                         SequenceClock{"RealTimeWithTimeScaleZero", true, 0}),
                         [](const testing::TestParamInfo<SequenceClock>& i) {
                             return std::string(i.param.name);
                         });

// The counterpart of the real-time case above: 300 frames are 5 s of real time, four times the
// sequence's length, yet no game time passes, so it neither moves nor ends.
TEST_F(Sequences, OnGameTimeATimeScaleOfZeroHoldsIt) {
    world().time().timeScale = 0;
    Entity& e = Make("E");
    Sequence s = JoinAndInterval(e);
    Frames(300);
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(e.transform().position(), Vec3(0, 0, 0));
}

// PrependInterval shifts what is already placed, so a goes from 0..0.5 to 0.5..1.0 and b from
// 0.25..0.75 to 0.75..1.25. The delay lies outside that timeline: timeline time is elapsed time
// less 0.25 s.
TEST_F(Sequences, InsertPrependIntervalAndSequenceDelayPlaceTweensInTime) {
    Entity &a = Make("A"), &b = Make("B");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(a.transform(), 1, 0.5f).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::MoveX(b.transform(), 1, 0.5f).SetEase(Ease::Linear))
        .PrependInterval(0.5f) // a now runs 0.5..1.0, b 0.75..1.25
        .SetDelay(0.25f);
    // The delay counts towards the duration: 0.25 + 1.25.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // 44 / 60 - 0.25 = 0.483 on the timeline, one frame before a starts.
    Frames(44); // just short of 0.5 into the sequence's timeline
    EXPECT_EQ(a.transform().position().x, 0.0f);
    Frames(15); // just short of 0.75 into the timeline
    // Frame 59 is at 0.7333 on the timeline, so a has run 0.2333 of its 0.5 s, while b is one
    // frame from starting.
    EXPECT_NEAR(a.transform().position().x, 0.2333f / 0.5f, 1e-3f);
    EXPECT_EQ(b.transform().position().x, 0.0f);
    // Frame 89 is at 1.2333: a ended at 1.0 and b is about 0.967 of the way.
    Frames(30);
    EXPECT_EQ(a.transform().position().x, 1.0f);
    EXPECT_LT(b.transform().position().x, 1.0f);
    EXPECT_TRUE(s.IsActive());
    Frames(1); // 1.25 into the timeline
    EXPECT_EQ(b.transform().position().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

// The second tween has to read its start value when the sequence gets to it. Had it been read at
// creation, when the scale was still 1, the way back would run from 1 to 1 and the half-way check
// would find 1 instead of 1.0375.
TEST_F(Sequences, ATweenInsideTakesItsStartValueWhenTheSequenceReachesIt) {
    // A counter punch: up to 1.15 quickly, then back to 1 from wherever the first left it.
    Entity& icon = Make("Icon");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(icon.transform(), 1.15f, 0.1f).SetEase(Ease::OutQuint))
        .Append(Tweens::Scale(icon.transform(), 1.0f, 0.3f));
    // 0.1 s, the exact end of the first tween and the moment the second takes over.
    Frames(6);
    EXPECT_EQ(icon.transform().localScale(), Vec3(1.15f));
    Frames(9); // half way back with out-quad: 1.15 - 0.15 * 0.75
    EXPECT_NEAR(icon.transform().localScale().x, 1.0375f, 1e-4f);
    Frames(9);
    EXPECT_EQ(icon.transform().localScale(), Vec3(1));
    EXPECT_FALSE(s.IsActive());
}

// One loop lasts 2 s, 120 frames, and the linear needle turns one degree a frame, so each expected
// angle follows from the time within the loop.
TEST_F(Sequences, EndlessLoopsRestartFromTheBeginning) {
    // A needle swinging from 0 to 60 degrees and back, forever.
    Entity& needle = Make("Needle");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalRotate(needle.transform(), Vec3{0, 0, 60}, 1).SetEase(Ease::Linear))
        .Append(Tweens::LocalRotate(needle.transform(), Vec3{0, 0, 0}, 1).SetEase(Ease::Linear))
        .SetLoops(-1);
    // Reads the angle afresh at each call, as the needle keeps turning between the checks.
    auto angle = [&] { return needle.transform().localEulerAngles().z; };
    Frames(30);
    EXPECT_NEAR(angle(), 30, 1e-2f);
    Frames(60); // 1.5 s: on the way back
    EXPECT_NEAR(angle(), 30, 1e-2f);
    Frames(45); // 2.25 s: second loop, going out again
    EXPECT_NEAR(angle(), 15, 1e-2f);
    // 20 s are ten whole loops, so the angle must be the same as before. The tolerance is wider
    // because rounding in the frame times adds up over 1200 steps.
    Frames(60 * 20);
    EXPECT_TRUE(s.IsActive());
    EXPECT_NEAR(angle(), 15, 0.05f);
}

// When a loop restarts, the value must go back at once, not when the first move is reached. Each
// loop is 0.5 s of waiting and two moves of 0.5 s, 90 frames in all.
TEST_F(Sequences, ARestartedLoopWaitsAtTheFirstStartValueDuringALeadingInterval) {
    Entity& e = Make("E");
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5f)
        .Append(Tweens::MoveX(e.transform(), 1, 0.5f))
        .Append(Tweens::MoveX(e.transform(), 2, 0.5f))
        .SetLoops(-1);
    // One frame before the loop ends: the second move is at 0.967 of its time, which out-quad
    // turns into about 1.999.
    Frames(89);
    EXPECT_NEAR(e.transform().position().x, 2.0f, 0.01f);
    // Frame 105 is 0.25 s into the second loop, inside its interval, where no tween is running to
    // write the position. Without the reset x would still be near 2.
    Frames(16); // the second loop's interval: back where the first loop began
    EXPECT_EQ(e.transform().position().x, 0.0f);
    // Frame 135 is 0.75 s into the loop, half way through the first move: out-quad gives 0.75 of
    // the way from 0 to 1.
    Frames(30); // part way through the first move again, from 0
    EXPECT_NEAR(e.transform().position().x, 0.75f, 1e-4f);
}

// Callbacks inside the sequence, both the appended one and the inner tween's own OnComplete,
// belong to a loop and run three times. The OnComplete set on the sequence waits for the last loop
// and runs once.
TEST_F(Sequences, LoopedSequencesReplayTheirCallbacksEachLoop) {
    Entity& e = Make("E");
    int reached = 0, moved = 0, completed = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(e.transform(), 1, 0.5f).OnComplete([&] { ++moved; }))
        .AppendCallback([&] { ++reached; })
        .SetLoops(3)
        .OnComplete([&] { ++completed; });
    // Frame 60 is the exact end of the second loop of 0.5 s, and callbacks placed at a loop's end
    // must already have run in that frame.
    Frames(60);
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(moved, 2);
    Frames(30);
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(completed, 1);
}

// Joined sequences all start at 0 here, and each waits out its own leading interval. A coin
// arrives at its delay plus 0.6 s, so coins 0, 1 and 2 arrive at 0.9, 0.7 and 0.8 s.
TEST_F(Sequences, NestedSequencesStartTogetherEachWithItsOwnDelay) {
    // A coin flight: every coin's own sequence, joined into one overall sequence.
    std::vector<Entity*> coins;
    std::vector<int> arrivals;
    Sequence flight = Tweens::NewSequence();
    const float delays[] = {0.3f, 0.1f, 0.2f};
    for (int i = 0; i < 3; ++i) {
        Entity& coin = Make("Coin" + std::to_string(i));
        // Starts invisible, so that the scale tween has something to grow from.
        coin.transform().SetLocalScale(Vec3(0));
        coins.push_back(&coin);
        Sequence one = Tweens::NewSequence();
        // The coin's sequence is laid out in full before it is joined below, since a sequence
        // inside another refuses additions. The callback copies i, because the loop variable is
        // gone by the time it runs, but refers to arrivals, which outlives the flight.
        one.AppendInterval(delays[i])
            .Append(Tweens::Scale(coin.transform(), 1.0f, 0.2f).SetEase(Ease::OutCirc))
            .Join(Tweens::Move(coin.transform(), {5, 5, 0}, 0.6f).SetEase(Ease::InBack))
            .OnComplete([&arrivals, i] { arrivals.push_back(i); });
        flight.Join(one);
    }
    bool allHome = false;
    flight.OnComplete([&] { allHome = true; });
    // The longest member sets the length: 0.3 + 0.6, not the sum of the three.
    EXPECT_FLOAT_EQ(flight.Duration(), 0.9f);
    Frames(42); // 0.7 s: only the coin with the 0.1 s delay has arrived
    EXPECT_THAT(arrivals, ElementsAre(1));
    // Frame 54 is 0.9 s: the last coin and the whole flight end in the same frame.
    Frames(12);
    EXPECT_THAT(arrivals, ElementsAre(1, 2, 0));
    EXPECT_TRUE(allHome);
    for (Entity* c : coins) {
        EXPECT_EQ(c->transform().position(), Vec3(5, 5, 0));
        EXPECT_EQ(c->transform().localScale(), Vec3(1));
    }
}

// Join looks for the last tween placed, skipping callbacks. Here that is a, at 0.5..1.0, so b runs
// over the same span although a callback at 1.0 and another at 0.25 were added in between.
TEST_F(Sequences, CallbacksAtTheirTimesDoNotMoveWhereJoinPlacesTheNextTween) {
    Entity &a = Make("A"), &b = Make("B");
    std::vector<std::string> calls;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5f)
        .Append(Tweens::MoveX(a.transform(), 1, 0.5f))
        .AppendCallback([&] { calls.push_back("end of a"); })
        .InsertCallback(0.25f, [&] { calls.push_back("quarter"); })
        .Join(Tweens::MoveX(b.transform(), 1, 0.5f)); // beside a, not after the callback
    Frames(14);
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("quarter"));
    // Frame 60 is 1.0 s. Had b been placed at the callback's time of 1.0, it would still be at 0
    // and the sequence would have half a second to go.
    Frames(45);
    EXPECT_THAT(calls, ElementsAre("quarter", "end of a"));
    EXPECT_EQ(b.transform().position().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

// Items are ordered by time first and by insertion second, so "earlier" runs before the others
// although it was added third. The inserted callbacks also stretch the timeline to 0.25, which is
// where Append puts the first move.
TEST_F(Sequences, ThingsPlacedAtTheSameTimeKeepTheOrderTheyWereAddedIn) {
    Entity& e = Make("E");
    std::vector<std::string> calls;
    Sequence s = Tweens::NewSequence();
    s.InsertCallback(0.25f, [&] { calls.push_back("first"); })
        .InsertCallback(0.25f, [&] { calls.push_back("second"); })
        .InsertCallback(0.1f, [&] { calls.push_back("earlier"); })
        .InsertCallback(0.25f, [&] { calls.push_back("third"); })
        // Two moves of the same value side by side: the later one has the last word.
        .Append(Tweens::MoveX(e.transform(), 1, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::MoveX(e.transform(), 3, 0.5f).SetEase(Ease::Linear));
    // At 0.5 s both moves are 0.25 s into their 0.5 s. The first would put x at 0.5 and the second
    // at 1.5; the second is applied last.
    Frames(30);
    EXPECT_THAT(calls, ElementsAre("earlier", "first", "second", "third"));
    EXPECT_NEAR(e.transform().position().x, 3 * 0.25f / 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(e.transform().position().x, 3.0f);
    EXPECT_FALSE(s.IsActive());
}

// Once appended, the inner tween's own handle can still report its state but no longer control it:
// Kill and Pause are ignored, while pausing or killing the sequence shows through the handle.
TEST_F(Sequences, TweensInsideAreDrivenBySequenceNotByTheirHandles) {
    Entity& e = Make("E");
    Tween inner = Tweens::MoveX(e.transform(), 1, 1).SetEase(Ease::Linear);
    Sequence s = Tweens::NewSequence();
    s.Append(inner);
    inner.Kill();
    inner.Pause();
    EXPECT_TRUE(inner.IsActive());
    Frames(30);
    EXPECT_NEAR(e.transform().position().x, 0.5f, 1e-4f);
    s.Pause();
    EXPECT_FALSE(inner.IsPlaying());
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
}

namespace {
// One way of misusing the builders. The work sits in a function because these values are created
// when tests are registered, before there is a fixture with a world to make tweens in.
struct BadBuild {
    const char* name;
    std::function<void(Entity&)> build;
};
} // namespace

class SequenceBuildErrors : public TweenTest, public testing::WithParamInterface<BadBuild> {};

// The error has to come out of the building call itself, as no frame is run here after the refused
// step.
TEST_P(SequenceBuildErrors, AreRefusedWithAnInvalidOperationError) {
    Entity& e = Make("E");
    EXPECT_THROW(GetParam().build(e), InvalidOperationError);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, SequenceBuildErrors,
    testing::Values(BadBuild{"AddingToAStartedSequence",
                             [](Entity& e) {
                                 Sequence s = Tweens::NewSequence();
                                 s.AppendInterval(1);
                                 // The lambdas have no fixture members, so they step the current
                                 // world directly. One frame is enough to start the sequence and
                                 // close it.
                                 World::Current().Frame(kDt);
                                 s.Append(Tweens::MoveX(e.transform(), 1, 1));
                             }},
                    BadBuild{"AddingAStartedTween",
                             [](Entity& e) {
                                 Tween t = Tweens::MoveX(e.transform(), 1, 1);
                                 // A tween that already runs on its own cannot be given a place on
                                 // a timeline.
                                 World::Current().Frame(kDt);
                                 Tweens::NewSequence().Append(t);
                             }},
                    BadBuild{"AddingATweenTwice",
                             [](Entity& e) {
                                 Tween t = Tweens::MoveX(e.transform(), 1, 1);
                                 // The first Append gives the tween to a sequence, so the second
                                 // finds it already taken.
                                 Tweens::NewSequence().Append(t);
                                 Tweens::NewSequence().Append(t);
                             }},
                    BadBuild{"AddingASequenceToItself",
                             [](Entity&) {
                                 Sequence s = Tweens::NewSequence();
                                 // Accepting this would make the sequence its own child, with a
                                 // length that depends on itself.
                                 s.Append(s);
                             }},
                    BadBuild{"ChangingASequenceThatJoinedAnother",
                             [](Entity& e) {
                                 Sequence inner = Tweens::NewSequence();
                                 Tweens::NewSequence().Append(inner);
                                 // The outer sequence has already placed inner, and a longer inner
                                 // would upset that layout.
                                 inner.Append(Tweens::MoveX(e.transform(), 1, 1));
                             }},
                    BadBuild{"AddingToATween",
                             [](Entity& e) {
                                 Tween t = Tweens::MoveX(e.transform(), 1, 1);
                                 // A sequence handle can be made from any tween's id, so that the
                                 // id names a plain tween can only be noticed at the call.
                                 Sequence(t.id()).Append(Tweens::MoveY(e.transform(), 1, 1));
                             }},
                    BadBuild{"FromOnAJump",
                             [](Entity& e) {
                                 Tweens::Jump(e.transform(), {1, 0, 0}, 1, 1, 1).From();
                             }},
                    BadBuild{"TargetOnAValueTween",
                             [](Entity& e) { Tweens::MoveX(e.transform(), 1, 1).SetTarget(e); }}),
    [](const testing::TestParamInfo<BadBuild>& i) { return std::string(i.param.name); });

// An endless tween has an infinite duration on its own, which would leave no end to the sequence
// and no time for anything after it. Inside a sequence it counts as a single loop, 0.5 s here.
TEST_F(Sequences, AnEndlessTweenInsideASequencePlaysOnce) {
    Entity& e = Make("E");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(e.transform(), 1, 0.5f).SetLoops(-1));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Frames(30);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(e.transform().position().x, 1.0f);
}
