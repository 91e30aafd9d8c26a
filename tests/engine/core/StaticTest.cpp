// Statics that start over with every world: each is back at the value it was defined with when
// a world begins and when one ends, whatever kind of value it holds.
#include "engine/core/Static.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Static;
using engine::StaticResets;
using testing_support::HeadlessWorld;

int g_heard = 0;
void Hear(int) {
    ++g_heard;
}
void AddHear(engine::Event<int>& e) {
    e.Add(&Hear);
}

Static<int> g_count{7};
Static<float> g_seconds{0.5f};
Static<bool> g_first{true};
Static<std::string> g_name{"start"};
Static<std::vector<int>> g_list{std::vector<int>{3, 9}};
Static<engine::Ref<engine::Entity>> g_entity;
Static<engine::Event<int>> g_event{&AddHear};

void Dirty(engine::World& world) {
    g_count += 5;
    g_seconds += 1;
    g_first = false;
    g_name = "changed";
    g_list.push_back(4);
    g_entity = &world.CreateEntity("Held");
    g_event.Add([](int) {});
}

void ExpectDefaults() {
    EXPECT_EQ(g_count, 7);
    EXPECT_FLOAT_EQ(g_seconds, 0.5f);
    EXPECT_TRUE(g_first);
    EXPECT_EQ(g_name, "start");
    EXPECT_THAT(g_list, testing::ElementsAre(3, 9));
    EXPECT_FALSE(g_entity);
    // The prepared default is made again from nothing, not prepared on top of the old list.
    EXPECT_EQ(g_event.Count(), 1u);
    g_heard = 0;
    g_event.Invoke(1);
    EXPECT_EQ(g_heard, 1);
}

TEST(Static, EveryKindIsBackAtItsDefaultWhenAWorldEndsAndWhenOneBegins) {
    {
        HeadlessWorld w;
        Dirty(w.world());
        EXPECT_EQ(g_count, 12);
        EXPECT_EQ(g_event.Count(), 2u);
    }
    ExpectDefaults();

    HeadlessWorld outer;
    Dirty(outer.world());
    // A world made while another is running starts from the defaults too.
    engine::World inner;
    ExpectDefaults();
}

int& Touched() {
    static Static<int> counter{40};
    return counter;
}

TEST(Static, AFunctionLocalStaticJoinsTheListOnItsFirstUse) {
    HeadlessWorld w;
    const size_t before = StaticResets::Count();
    Touched() += 2;
    EXPECT_EQ(StaticResets::Count(), before + 1);
    EXPECT_EQ(Touched(), 42);
    EXPECT_EQ(StaticResets::Count(), before + 1) << "once only";
    engine::World next;
    EXPECT_EQ(Touched(), 40);
}

// A static that goes away leaves the list, even when it goes during the resets themselves.
struct Holder {
    Static<int> inside{1};
};

TEST(Static, OneThatIsDestroyedLeavesTheListAndIsNotResetAgain) {
    const size_t before = StaticResets::Count();
    {
        Static<std::string> scoped{"scoped"};
        EXPECT_EQ(StaticResets::Count(), before + 1);
    }
    EXPECT_EQ(StaticResets::Count(), before);

    // Listed in this order: the holder's own static, its owner, one more.
    auto held = std::make_unique<Holder>();
    held->inside = 5;
    Static<std::unique_ptr<Holder>> owner;
    owner = std::move(held);
    Static<int> listedAfter{2};
    listedAfter = 8;
    EXPECT_EQ(StaticResets::Count(), before + 3);
    {
        // Resetting the owner destroys the holder, whose static leaves the list meanwhile; the
        // ones listed after the owner are still reset.
        HeadlessWorld w;
        EXPECT_FALSE(owner);
        EXPECT_EQ(listedAfter, 2);
        EXPECT_EQ(StaticResets::Count(), before + 2);
    }
}

TEST(Static, AssigningOneToAnotherCopiesTheValueAndEachKeepsItsDefault) {
    Static<int> low{1}, high{9};
    Static<std::string> a{"a"}, b{"b"};
    low = high;
    a = b;
    EXPECT_EQ(low, 9);
    EXPECT_EQ(a, "b");
    high = 3;
    b = "c";
    EXPECT_EQ(low, 9) << "a copy, not a link";
    EXPECT_EQ(a, "b");
    engine::World w;
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 9);
    EXPECT_EQ(a, "a");
    EXPECT_EQ(b, "b");
}

} // namespace
