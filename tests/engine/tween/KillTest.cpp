// Ending tweens: Kill(target) with and without completing, lost targets, stale handles.
#include "tests/engine/tween/TweenFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace tween_tests;
using testing::ElementsAre;

class Killing : public TweenTest {
protected:
    // Two tweens and a targeted sequence on `a`, one tween on `b`; returns the handles of a's.
    std::vector<Tween> Populate(Entity& a, Entity& b) {
        std::vector<Tween> mine;
        mine.push_back(
            Tweens::MoveX(a.transform(), 4, 1).OnComplete([this] { trace.push_back("move"); }));
        // Has a kill callback where the other two have completion callbacks, so the trace shows
        // which way the tweens ended.
        mine.push_back(Tweens::Scale(a.transform(), 2.0f, 1).OnKill([this] {
            trace.push_back("scale killed");
        }));
        Sequence s = Tweens::NewSequence();
        // SetTarget makes the sequence itself match a kill of `a`. Its inner MoveY belongs to the
        // sequence and isn't counted separately, hence the result of 3 in the tests.
        s.Append(Tweens::MoveY(a.transform(), 3, 1)).SetTarget(a).OnComplete([this] {
            trace.push_back("sequence");
        });
        mine.push_back(s);
        Tweens::MoveX(b.transform(), 4, 1);
        return mine;
    }
};

TEST_F(Killing, KillStopsEveryTweenOfTheTargetWhereItIs) {
    Entity &a = Make("A"), &b = Make("B");
    std::vector<Tween> mine = Populate(a, b);
    // A frame is 1/60 second, so the one-second tweens are stopped half way.
    Frames(30);
    const Vec3 pos = a.transform().position(), scale = a.transform().localScale();
    // The transform finds the sequence too, although that was targeted at the entity: both stand
    // for the same object.
    EXPECT_EQ(Tweens::Kill(a.transform()), 3);
    for (const Tween& t : mine)
        EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_THAT(trace, ElementsAre("scale killed")); // no completion
    Frames(30);
    EXPECT_EQ(a.transform().position(), pos);
    EXPECT_EQ(a.transform().localScale(), scale);
    EXPECT_EQ(b.transform().position().x, 4.0f); // other targets carry on
}

TEST_F(Killing, KillWithCompleteJumpsToTheEndsAndCompletes) {
    Entity &a = Make("A"), &b = Make("B");
    Populate(a, b);
    Frames(10);
    EXPECT_EQ(Tweens::Kill(a, true), 3);
    // Tweens end in the order they were made. The kill callback also runs after a forced
    // completion, not just after a plain kill.
    EXPECT_THAT(trace, ElementsAre("move", "scale killed", "sequence"));
    // x comes from the plain move and y from the move inside the sequence, so completing a
    // sequence takes its children to their ends as well.
    EXPECT_EQ(a.transform().position(), Vec3(4, 3, 0));
    EXPECT_EQ(a.transform().localScale(), Vec3(2));
    EXPECT_LT(b.transform().position().x, 4.0f);
    // Completed tweens are gone at once, without waiting for another update.
    EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST_F(Killing, KillMatchesTheObjectNotANewOneInItsOldSlot) {
    Entity& a = Make("A");
    Tween t = Tweens::MoveX(a.transform(), 1, 1);
    const uint32_t slotOfA = a.slot();
    world().DestroyImmediate(a);
    Entity& b = Make("B");
    // Without the reused slot the checks below would prove nothing; with it, a kill that compared
    // slots alone would hit the tween of the old entity.
    ASSERT_EQ(b.slot(), slotOfA); // the object table reused the slot
    EXPECT_EQ(Tweens::Kill(b), 0);
    EXPECT_FALSE(Tweens::IsTweening(b));
    EXPECT_TRUE(t.IsActive()); // ends at the next update, its target being gone
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(b.transform().position().x, 0.0f);
}

TEST_F(Killing, ATweenWhoseTargetIsDestroyedEndsSilently) {
    Entity &a = Make("A"), &b = Make("B");
    Tween t = Tweens::MoveX(a.transform(), 4, 1)
                  .OnComplete([this] { trace.push_back("complete"); })
                  .OnUpdate([this] { trace.push_back("update"); })
                  .OnKill([this] { trace.push_back("kill"); });
    Sequence s = Tweens::NewSequence();
    // The sequence has one child on each entity, and the one on `b` runs for 2 seconds. Losing `a`
    // takes away only one of them, so the sequence must go on.
    s.Append(Tweens::MoveX(a.transform(), 1, 1)).Join(Tweens::MoveX(b.transform(), 1, 2));
    // All this sequence holds is a tween on `a`, so it has nothing left to run once `a` is gone.
    Sequence onlyA = Tweens::NewSequence();
    onlyA.Append(Tweens::MoveY(a.transform(), 1, 1));
    Frames(10);
    trace.clear();
    world().Destroy(a);
    Frames(1); // destroyed at the end of this frame
    // Destroy is deferred, so the tween still updated during the last frame and left entries that
    // don't belong to the check below.
    trace.clear();
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    // Losing the target runs the kill callback only: no last update and no completion.
    EXPECT_THAT(trace, ElementsAre("kill"));
    EXPECT_FALSE(onlyA.IsActive());
    EXPECT_TRUE(s.IsActive()); // b is still there
    // Two more seconds, enough for the move on `b` to reach its end inside the surviving sequence.
    Frames(120);
    EXPECT_EQ(b.transform().position().x, 1.0f);
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(Killing, AStaleHandleDoesNothingToTheTweenThatReusedItsRecord) {
    Entity& e = Make("E");
    Tween old = Tweens::MoveX(e.transform(), 1, 0.1f);
    // Six frames make 0.1 seconds, so the tween ends by itself and frees its record.
    Frames(6);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = Tweens::MoveY(e.transform(), 1, 1).SetEase(Ease::Linear);
    // With equal indexes, only the rest of the id can tell the old handle from the new tween.
    ASSERT_EQ(fresh.id().index, old.id().index); // the record was reused
    old.Kill();
    old.Complete();
    old.Pause();
    // The setters can still be chained on a stale handle; they just change nothing.
    old.SetEase(Ease::InBounce).SetDelay(3).OnComplete([this] { trace.push_back("stale"); });
    Frames(30);
    EXPECT_TRUE(fresh.IsActive());
    // A linear move to 1 is at 0.5 after half its second. A pause, delay, completion or other ease
    // getting through from the old handle would change this number.
    EXPECT_NEAR(e.transform().position().y, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(Tween().IsActive()); // an empty handle is inactive too
}

TEST(TweenWorlds, AHandleFromAnEarlierWorldNeverMatches) {
    Tween old;
    {
        testing_support::HeadlessWorld first;
        // The handle is declared outside the block so that it outlives the world its tween lived
        // in.
        old = Tweens::MoveX(first.CreateEntity("E").transform(), 1, 1);
        EXPECT_TRUE(old.IsActive());
    }
    EXPECT_FALSE(old.IsActive()); // no world at all
    testing_support::HeadlessWorld second;
    Tween fresh = Tweens::MoveX(second.CreateEntity("E").transform(), 1, 1);
    // The second world hands out the same index again, so ids must also differ between worlds and
    // not only between uses of a record.
    EXPECT_EQ(fresh.id().index, old.id().index);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(Killing, CallbacksRunInOrderUpdateCompleteKill) {
    Entity& e = Make("E");
    // Makes a callback that adds its text to the trace. Only the pointer is captured, which works
    // because string literals live for the whole program.
    auto note = [this](const char* what) { return [this, what] { trace.push_back(what); }; };
    // The first move takes 0 to 0.5 seconds, the callback follows at 0.5, and the second move ends
    // together with the sequence at 1 second, in frame 60.
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(e.transform(), 1, 0.5f)
                 .OnComplete(note("a complete"))
                 .OnKill(note("a kill")))
        .AppendCallback(note("callback"))
        .Append(Tweens::MoveY(e.transform(), 1, 0.5f)
                    .OnUpdate(note("b update"))
                    .OnComplete(note("b complete")))
        .OnUpdate(note("sequence update"))
        .OnComplete(note("sequence complete"))
        .OnKill(note("sequence kill"));
    // Stops one frame before the end, so the trace checked below holds the last frame alone.
    Frames(59);
    trace.clear();
    Frames(1);
    // Children report before their sequence. The first move completed in frame 30, but its kill
    // callback waits until the whole sequence ends, since until then the child still belongs to
    // it.
    EXPECT_THAT(trace, ElementsAre("b update", "b complete", "sequence update", "sequence complete",
                                   "a kill", "sequence kill"));
    trace.clear();
    Frames(29);
    EXPECT_TRUE(trace.empty());
}

TEST_F(Killing, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    Entity& e = Make("E");
    Tween bad = Tweens::MoveX(e.transform(), 1, 0.1f)
                    .OnComplete([] { throw NullReferenceError("The Image reference is missing"); })
                    .OnKill([this] { trace.push_back("bad kill"); });
    Tweens::MoveY(e.transform(), 1, 0.1f).OnComplete([this] { trace.push_back("good complete"); });
    Frames(6);
    EXPECT_FALSE(bad.IsActive());
    // The exception is caught around the one callback: the same tween still runs its kill
    // callback, and the next tween still completes.
    EXPECT_THAT(trace, ElementsAre("bad kill", "good complete"));
    EXPECT_THAT(log().Texts(LogLevel::Error),
                ElementsAre("NullReferenceError: The Image reference is missing"));
}

namespace {
class Listener : public Component {
public:
    // Points to a counter in the test, because a count kept in the component couldn't be read
    // after its destruction.
    int* calls = nullptr; // outlives the component
    void Done() { ++*calls; }
};
} // namespace

TEST_F(Killing, AMemberCallbackOfADestroyedComponentIsSkipped) {
    Entity& e = Make("E");
    Entity& owner = Make("Owner");
    auto& listener = owner.AddComponent<Listener>();
    int calls = 0;
    listener.calls = &calls;
    // Both tweens call the same component, one after 0.5 seconds and one after 0.1. The owner is
    // destroyed between the two, so the first call arrives and the second has to be skipped.
    Tweens::MoveX(e.transform(), 1, 0.5f).OnComplete<&Listener::Done>(&listener);
    Tweens::MoveY(e.transform(), 1, 0.1f).OnComplete<&Listener::Done>(&listener);
    Frames(10);
    EXPECT_EQ(calls, 1);
    world().DestroyImmediate(owner);
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ErrorLines(), 0u);
    // Only the callback is dropped. The tween's own target is alive, so the move still runs to its
    // end.
    EXPECT_EQ(e.transform().position().x, 1.0f);
}

TEST_F(Killing, CallbacksMayStartKillAndCompleteTweens) {
    Entity &e = Make("E"), &f = Make("F"), &g = Make("G");
    // Chained: the next tween starts from where the first ended, in the same frame.
    Tweens::Scale(e.transform(), 1.0f, 0.25f).OnComplete([&e, this] {
        trace.push_back("grown");
        // Starts a tween while the tweens are being updated.
        Tweens::Scale(e.transform(), 0.0f, 0.25f).OnComplete([this] { trace.push_back("shrunk"); });
    });
    // Kills its own target's tweens (itself included) from its update.
    Tween self = Tweens::MoveX(g.transform(), 5, 1).OnUpdate([&g] { Tweens::Kill(g); });
    // Completes itself from its update: honoured once the update returns.
    Tween quick = Tweens::MoveY(f.transform(), 2, 1);
    // Set in a second statement because the lambda needs the finished handle. It captures a copy,
    // which still refers to the same tween, and is mutable so that Complete can be called on that
    // copy.
    quick.OnUpdate([quick]() mutable { quick.Complete(); });
    // Replaces its own completion callback while it runs.
    Tween swap = Tweens::MoveZ(f.transform(), 1, 0.1f).SetLoops(1);
    // The running lambda must stay alive until it returns, even though it replaces itself. The new
    // callback comes too late for this completion, so "second" doesn't appear in the traces below.
    swap.OnComplete([swap, this]() mutable {
        trace.push_back("first");
        swap.OnComplete([this] { trace.push_back("second"); });
    });
    Frames(1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(quick.IsActive());
    // One frame covers only a small part of the one-second move, so the full value shows that the
    // completion jumped to the end.
    EXPECT_EQ(f.transform().position().y, 2.0f);
    Frames(15);
    // The 0.1 second tween ends in frame 6 and the first scale in frame 15; 16 frames have run by
    // now.
    EXPECT_THAT(trace, ElementsAre("first", "grown"));
    Frames(15);
    EXPECT_THAT(trace, ElementsAre("first", "grown", "shrunk"));
    EXPECT_EQ(e.transform().localScale(), Vec3(0));
    // None of the tweens that ended, restarted or were killed inside callbacks may leave a live
    // record behind.
    EXPECT_EQ(tweens().LiveCount(), 0u);
}
