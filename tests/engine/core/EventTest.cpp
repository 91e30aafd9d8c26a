/*
 * Checks how an Event keeps and calls its listeners, which are either an object with a method or a
 * lambda known by its ListenerId. Listeners write to a shared trace or counter, so the order and
 * number of calls can be compared. The later tests change the list from inside a raise and destroy
 * a component that is still listening.
 */
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {
struct Listener {
    std::vector<std::string>* trace;
    std::string name;
    void Hit() { trace->push_back(name); }
    void Value(int v) { trace->push_back(name + std::to_string(v)); }
};

class OwnedListener : public Component {
public:
    // The counter lives outside the component, so the test can still read it once the component's
    // memory is gone.
    int* hits = nullptr;
    void Hit() { ++*hits; }
};
} // namespace

TEST(Event, ListenersHaveIdentityAndRunInOrder) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"}, b{&trace, "b"}, c{&trace, "c"};
    Event<> ev;
    ev.Add<&Listener::Hit>(&a);
    ev.Add<&Listener::Hit>(&b);
    ev.Add<&Listener::Hit>(&a); // same listener twice: two entries
    ev.Add<&Listener::Hit>(&c);
    ev.Invoke();
    EXPECT_THAT(trace, testing::ElementsAre("a", "b", "a", "c"));

    trace.clear();
    // Whichever of the two entries goes, a and c remain in that order once b is removed as well.
    ev.Remove<&Listener::Hit>(&a); // one removal takes one entry away
    ev.Remove<&Listener::Hit>(&b);
    ev.Remove<&Listener::Hit>(&b); // absent: nothing happens
    ev.Invoke();
    EXPECT_THAT(trace, testing::ElementsAre("a", "c"));
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(Event, SameObjectDifferentMethodsAreDistinct) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"};
    Event<int> ev;
    ev.Add<&Listener::Value>(&a);
    ev.Invoke(3);
    ev.Remove<&Listener::Value>(&a);
    ev.Invoke(4);
    EXPECT_THAT(trace, testing::ElementsAre("a3"));
}

TEST(Event, RaiseSeesTheListAsItWasWhenItBegan) {
    std::vector<std::string> trace;
    Event<> ev;
    // Declared ahead of the first lambda, which captures it by reference; its value is set by the
    // second Add, before the raise reads it.
    ListenerId second;
    ev.Add([&] {
        trace.push_back("first");
        ev.Remove(second);                        // removed during the raise: still runs now
        ev.Add([&] { trace.push_back("late"); }); // added during the raise: next raise only
    });
    second = ev.Add([&] { trace.push_back("second"); });
    ev.Invoke();
    EXPECT_THAT(trace, testing::ElementsAre("first", "second"));
    trace.clear();
    ev.Invoke();
    EXPECT_THAT(trace, testing::ElementsAre("first", "late")); // the one added now waits again
}

TEST(Event, NestedRaiseAndGrowthDuringRaiseAreSafe) {
    Event<int> ev;
    int depth = 0, calls = 0;
    ev.Add([&](int n) {
        ++calls;
        for (int i = 0; i < 50; ++i)
            ev.Add([](int) {}); // forces the list to grow mid-raise
        // The raises carry 3, 2, 1 and 0, and the last goes no deeper, which makes four calls. The
        // listeners added on the way do nothing and do not count.
        if (n > 0 && depth < 3) {
            ++depth;
            ev.Invoke(n - 1);
        }
    });
    ev.Invoke(3);
    EXPECT_EQ(calls, 4);
}

TEST(Event, ListenerOfADestroyedSceneObjectIsSkipped) {
    testing_support::HeadlessWorld h;
    Event<> ev;
    Entity& e = h.CreateEntity("owner");
    int hits = 0;
    auto& l = e.AddComponent<OwnedListener>();
    l.hits = &hits;
    ev.Add<&OwnedListener::Hit>(&l);
    ev.Invoke();
    h.world().DestroyImmediate(e);
    h.Step();    // frees the destroyed entity's memory
    ev.Invoke(); // must not touch it
    EXPECT_EQ(hits, 1);
}
