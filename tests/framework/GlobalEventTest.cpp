// Event channels: listener identity, order, the enable/disable discipline and authored listeners.
#include "framework/GlobalEvent.h"
#include "engine/core/Entity.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using engine::Component;
using engine::Ref;
using My::Scriptables::Event::GlobalEvent;
using testing::ElementsAre;
using testing_support::HeadlessTest;

namespace {

// Points at the running test's list, so listeners that take no arguments can still report. It is
// null outside SetUp and TearDown, so a listener that writes here must not be called then.
std::vector<std::string>* g_calls = nullptr;

struct Recorder {
    std::string label;
    void Hit() { g_calls->push_back(label); }
};

// Listens while enabled, the way the game's components use channels.
class ChannelListener : public Component {
public:
    // Must be set before the component is first enabled, because OnEnable uses it without a check.
    Ref<GlobalEvent> channel;
    int hits = 0;
    void Hit() { ++hits; }

protected:
    // Adding and removing are paired on the same object and method, which is how the channel finds
    // the entry to remove.
    void OnEnable() override { channel->AddListener<&ChannelListener::Hit>(this); }
    void OnDisable() override { channel->RemoveListener<&ChannelListener::Hit>(this); }
};

class GlobalEventTest : public HeadlessTest {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    GlobalEvent& Channel(const std::string& name) {
        return world().assets().Add<GlobalEvent>(name);
    }
    std::vector<std::string> calls;
};

TEST_F(GlobalEventTest, ListenersRunInTheOrderAddedInsideTheRaise) {
    GlobalEvent& win = Channel("Win");
    Recorder a{"a"}, b{"b"}, c{"c"};
    win.AddListener<&Recorder::Hit>(&a);
    win.AddListener<&Recorder::Hit>(&b);
    win.AddListener<&Recorder::Hit>(&c);
    win.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b", "c"));
}

// Entries are not merged: after two adds of "a" one raise records it twice. One removal leaves a
// single "a" ahead of "b".
TEST_F(GlobalEventTest, ListenerAddedTwiceRunsTwiceAndOneRemovalTakesOneAway) {
    GlobalEvent& win = Channel("Win");
    Recorder a{"a"}, b{"b"};
    win.AddListener<&Recorder::Hit>(&a);
    win.AddListener<&Recorder::Hit>(&a);
    win.AddListener<&Recorder::Hit>(&b);
    win.Invoke();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a"), 2);
    calls.clear();
    win.RemoveListener<&Recorder::Hit>(&a);
    win.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
}

// Removal matches the same object and the same method, nothing else.
TEST_F(GlobalEventTest, RemovalMatchesObjectAndMethod) {
    // Two objects of one type with two methods each let a removal differ from a registered entry
    // in the object alone or in the method alone.
    struct Two {
        void First() { g_calls->push_back("first"); }
        void Second() { g_calls->push_back("second"); }
    } x, y;
    GlobalEvent& win = Channel("Win");
    win.AddListener<&Two::First>(&x);
    win.AddListener<&Two::Second>(&x);
    win.AddListener<&Two::First>(&y);
    win.RemoveListener<&Two::Second>(&y); // not registered: nothing happens
    win.RemoveListener<&Two::First>(&x);
    win.Invoke();
    // Of the three entries only x.First was removed, so x.Second and then y.First remain, in the
    // order they were added.
    EXPECT_THAT(calls, ElementsAre("second", "first"));
}

TEST_F(GlobalEventTest, CallableAndFreeListenersAreRemovedByTheirIdentity) {
    // Static because a lambda turned into a function pointer cannot capture a local. It is reset
    // on the next line so that a repeated run in the same process starts from zero.
    static int freeHits = 0;
    freeHits = 0;
    GlobalEvent& lose = Channel("Lose");
    int lambdaHits = 0;
    engine::ListenerId id = lose.AddListener([&] { ++lambdaHits; });
    // The plus sign turns the lambda into a plain function pointer, so the listener is known by
    // its address and not by a returned id.
    lose.AddListener(+[] { ++freeHits; });
    lose.Invoke();
    lose.RemoveListener(id);
    // This lambda has the same body but is a separate function, so it matches no entry. The free
    // listener hears both raises and ends at 2, while the removed one stays at 1.
    lose.RemoveListener(+[] { ++freeHits; }); // another function: stays
    lose.Invoke();
    EXPECT_EQ(lambdaHits, 1);
    EXPECT_EQ(freeHits, 2);
}

TEST_F(GlobalEventTest, RaisingWithoutListenersDoesNothing) {
    GlobalEvent& restart = Channel("Restart");
    restart.Invoke();
    ASSERT_NE(restart.InnerEvent(), nullptr);
    // The inner event can be raised directly as well, and with no listeners that is just as quiet
    // as raising the channel.
    restart.InnerEvent()->Invoke();
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(GlobalEventTest, FiveEnableDisablePairsLeaveOneListenerThenNone) {
    GlobalEvent& win = Channel("Win");
    // Created inactive so that the channel can be assigned before OnEnable runs.
    auto& entity = world().CreateEntity("Listener", nullptr, false);
    auto& listener = entity.AddComponent<ChannelListener>();
    listener.channel = &win;
    for (int i = 0; i < 5; ++i) {
        entity.SetActive(true);
        entity.SetActive(false);
    }
    // A missed removal in the five rounds would show here as extra hits, and a missed add would
    // show as 0 after the next activation.
    win.Invoke();
    EXPECT_EQ(listener.hits, 0);
    entity.SetActive(true);
    win.Invoke();
    EXPECT_EQ(listener.hits, 1);
    listener.SetEnabled(false);
    win.Invoke();
    EXPECT_EQ(listener.hits, 1);
}

TEST_F(GlobalEventTest, ExpectedListenersJoinWithoutTheListGrowing) {
    // A pool of 300 listeners expected when it is made: all of them out at once, in and out
    // again, never allocate; each still hears the channel once.
    GlobalEvent& lose = Channel("Lose");
    std::vector<Recorder> pool(300);
    // Each call announces one listener, so room for all 300 is set aside before the counting
    // starts.
    for (size_t i = 0; i < pool.size(); ++i)
        lose.ExpectListener();
    {
        // Covers three full rounds of joining and leaving and a last joining, in which all 300 are
        // on the channel at once. The list and the recorders were built beforehand, so their
        // allocations are not counted.
        testing_support::CountAllocations counting;
        for (int round = 0; round < 3; ++round) {
            for (Recorder& r : pool)
                lose.AddListener<&Recorder::Hit>(&r);
            for (Recorder& r : pool)
                lose.RemoveListener<&Recorder::Hit>(&r);
        }
        for (Recorder& r : pool)
            lose.AddListener<&Recorder::Hit>(&r);
        EXPECT_EQ(counting.count(), 0u);
    }
    lose.Invoke();
    EXPECT_EQ(calls.size(), 300u);
    // The pool goes with its level and the next level's comes: its room is the old one's, not
    // 300 more (level after level, that would grow without end).
    for (Recorder& r : pool)
        lose.RemoveListener<&Recorder::Hit>(&r);
    // Gives back the 300 expected places, one call for each earlier ExpectListener. Without this
    // the next 300 would be counted on top and the list would have to grow.
    for (size_t i = 0; i < pool.size(); ++i)
        lose.ListenerGone();
    testing_support::CountAllocations counting;
    for (size_t i = 0; i < pool.size(); ++i)
        lose.ExpectListener();
    EXPECT_EQ(counting.count(), 0u);
}

// A listener stays on the shared channel whatever happens to its level, but one whose object
// was destroyed without removing itself is skipped rather than called.

TEST_F(GlobalEventTest, DestroyedListenerIsSkipped) {
    GlobalEvent& win = Channel("Win");
    auto& entity = world().CreateEntity("Listener");
    // Does not remove itself on disable or destruction, so its entry is still on the channel when
    // its entity is gone.
    struct Leaky : Component {
        void Hit() { g_calls->push_back("leaky"); }
    };
    auto& leaky = entity.AddComponent<Leaky>();
    win.AddListener<&Leaky::Hit>(&leaky);
    Recorder after{"after"};
    win.AddListener<&Recorder::Hit>(&after);
    world().Destroy(entity);
    // Lets the frame finish so that the destruction has been carried out before the raise. The
    // listener added after the destroyed one must still be reached.
    Step();
    win.Invoke();
    EXPECT_THAT(calls, ElementsAre("after"));
}

// The inner raise runs to its end before the outer listener continues, so "restart" lands between
// the two marks instead of being queued until after them.
TEST_F(GlobalEventTest, RaiseInsideAListenerNests) {
    GlobalEvent& win = Channel("Win");
    GlobalEvent& restart = Channel("Restart");
    win.AddListener([&] {
        calls.push_back("win-begin");
        restart.Invoke();
        calls.push_back("win-end");
    });
    restart.AddListener([&] { calls.push_back("restart"); });
    win.Invoke();
    EXPECT_THAT(calls, ElementsAre("win-begin", "restart", "win-end"));
}

TEST_F(GlobalEventTest, AuthoredListenersRunBeforeRuntimeOnes) {
    // Loaded together because Win refers to Restart by name. Raising Win then invokes Restart
    // through the authored entry.
    world().assets().LoadTexts({
        {"Restart", R"({ "type": "GlobalEvent" })"},
        {"Win",
         R"({ "type": "GlobalEvent", "anEvent": [ { "target": "@Restart", "method": "Invoke" } ] })"},
    });
    auto& win = world().assets().Get<GlobalEvent>("Win");
    auto& restart = world().assets().Get<GlobalEvent>("Restart");
    // Although added before the raise like any other listener, this one still comes second, since
    // the authored entry is called first.
    win.AddListener([&] { calls.push_back("win"); });
    restart.AddListener([&] { calls.push_back("restart"); });
    win.Invoke();
    EXPECT_THAT(calls, ElementsAre("restart", "win"));
}

// One faulty channel file and a piece of text that the load error must contain.
struct BrokenChannel {
    const char* json;
    const char* problem;
};

class GlobalEventLoadTest : public GlobalEventTest,
                            public testing::WithParamInterface<BrokenChannel> {};

TEST_P(GlobalEventLoadTest, BrokenChannelFileNamesTheFileAndTheProblem) {
    // Restart is loaded first so that the case with the unknown method finds its target and fails
    // on the method name alone.
    world().assets().LoadText("Restart", R"({ "type": "GlobalEvent" })");
    try {
        world().assets().LoadText("Win", GetParam().json);
        FAIL() << "loaded";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "Win.json");
        EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().problem));
    }
    // A failed load must leave no half-built channel behind under that name.
    EXPECT_EQ(world().assets().Find<GlobalEvent>("Win"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalEventLoadTest,
    testing::Values(
        BrokenChannel{R"({ "type": "GlobalEvent", "anEvent": 5 })", "expected an array"},
        BrokenChannel{
            R"({ "type": "GlobalEvent", "anEvent": [ { "target": "@Nope", "method": "Invoke" } ] })",
            "no shared asset named \"Nope\""},
        BrokenChannel{
            R"({ "type": "GlobalEvent", "anEvent": [ { "target": "@Restart", "method": "Explode" } ] })",
            "no bindable method \"Explode\""},
        BrokenChannel{R"({ "type": "GlobalEvent", "listeners": [] })", "listeners"}));

} // namespace
