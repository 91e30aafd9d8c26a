// Typed event hubs and their registration.
#include "framework/GlobalEvents.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing_support::HeadlessTest;
using testing_support::HeadlessWorld;

namespace {

struct Score {
    int points;
};

// Counts entries instead of testing for presence, so a hub registered twice is noticed.
size_t Registrations(GlobalEvents<>* hub) {
    const auto& list = GlobalEventsMaitenance::globalEvents();
    return static_cast<size_t>(std::count(list.begin(), list.end(), hub));
}

// Returns null when no hub of that payload type is registered, even if the hub itself exists, as
// it does after a call without listeners.
template <class T>
GlobalEvents<>* HubOf() {
    // The hub is reachable only through its registration; find it by elimination.
    const auto& list = GlobalEventsMaitenance::globalEvents();
    for (GlobalEvents<>* hub : list)
        if (dynamic_cast<GlobalEvents<T>*>(hub)) return hub;
    return nullptr;
}

class GlobalEventsTest : public HeadlessTest {};

// Calling creates the hub, but only adding a listener puts it on the maintenance list.
TEST_F(GlobalEventsTest, CallWithoutListenersCreatesTheHubAndRegistersNothing) {
    EXPECT_FALSE(GlobalEvents<int>::Exists());
    GlobalEvents<int>::Call(5);
    EXPECT_TRUE(GlobalEvents<int>::Exists());
    EXPECT_TRUE(GlobalEventsMaitenance::globalEvents().empty());
}

// The first call is made before there are listeners, so 5 is not recorded or replayed later. After
// the removal only the second listener is left, and calling with 1 records -1.
TEST_F(GlobalEventsTest, HubIsRegisteredOnceWhateverItsListenersDo) {
    GlobalEvents<int>::Call(5);
    std::vector<int> seen;
    auto first = GlobalEvents<int>::Happened.Add([&](int v) { seen.push_back(v); });
    GlobalEvents<>* hub = HubOf<int>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(Registrations(hub), 1u);
    GlobalEvents<int>::Happened.Add([&](int v) { seen.push_back(-v); });
    GlobalEvents<int>::Happened.Remove(first);
    EXPECT_EQ(Registrations(hub), 1u); // the registration stays after a removal
    GlobalEvents<int>::Call(1);
    EXPECT_THAT(seen, ElementsAre(-1));
    EXPECT_EQ(GlobalEventsMaitenance::globalEvents().size(), 1u);
}

// An empty hub keeps its registration, so a listener that arrives later must not add a second
// entry for it.
TEST_F(GlobalEventsTest, ReRegistrationAfterTheLastListenerLeftKeepsOneEntry) {
    auto id = GlobalEvents<int>::Happened.Add([](int) {});
    GlobalEvents<int>::Happened.Remove(id);
    GlobalEvents<int>::Happened.Add([](int) {});
    EXPECT_EQ(Registrations(HubOf<int>()), 1u);
}

struct ScoreListener {
    std::vector<int> got;
    void OnScore(Score s) { got.push_back(s.points); }
};

TEST_F(GlobalEventsTest, EachPayloadTypeHasItsOwnHub) {
    ScoreListener listener;
    std::vector<std::string> texts;
    GlobalEvents<Score>::Happened.Add<&ScoreListener::OnScore>(&listener);
    GlobalEvents<std::string>::Happened.Add([&](std::string s) { texts.push_back(s); });
    GlobalEvents<Score>::Call(Score{3});
    GlobalEvents<std::string>::Call("wave");
    // The same object and method are added again, so 4 is heard twice. Removing one entry leaves
    // the other, and 5 is heard once, which gives 3, 4, 4, 5.
    GlobalEvents<Score>::Happened.Add<&ScoreListener::OnScore>(&listener);
    GlobalEvents<Score>::Call(Score{4});
    GlobalEvents<Score>::Happened.Remove<&ScoreListener::OnScore>(&listener);
    GlobalEvents<Score>::Call(Score{5});
    EXPECT_THAT(listener.got, ElementsAre(3, 4, 4, 5));
    EXPECT_THAT(texts, ElementsAre("wave"));
    EXPECT_EQ(GlobalEventsMaitenance::globalEvents().size(), 2u);
    EXPECT_NE(HubOf<Score>(), HubOf<std::string>());
}

// Uses no fixture because it has to control when each world begins and ends.
TEST(GlobalEventsWorlds, NewWorldStartsWithoutHubsOrRegistrations) {
    int hits = 0;
    {
        // The inner scope destroys this world before the second is built. The hubs are reached
        // through static members, so a listener left over from here would otherwise raise the
        // count when the second world calls.
        HeadlessWorld first;
        GlobalEvents<int>::Happened.Add([&](int) { ++hits; });
        ASSERT_EQ(GlobalEventsMaitenance::globalEvents().size(), 1u);
    }
    HeadlessWorld second;
    EXPECT_FALSE(GlobalEvents<int>::Exists());
    EXPECT_TRUE(GlobalEventsMaitenance::globalEvents().empty());
    GlobalEvents<int>::Call(1);
    EXPECT_EQ(hits, 0);
}

} // namespace
