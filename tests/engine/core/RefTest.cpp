/*
 * Exercises Ref, the checked handle to an entity, a component or an interface: when it reads as
 * empty, what dereferencing an empty one does, and how one object can be viewed as several types.
 * The tests that destroy something take the Ref first and step the world before the final checks,
 * because Destroy is deferred to the end of the frame.
 */
#include "engine/core/Dispatch.h"
#include "engine/core/Entity.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {
// Not derived from Component, so a Ref to it views the object through Target's second base class.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Hp() const = 0;
};
class Target : public Component, public IDamageable {
public:
    int Hp() const override { return 7; }
};
} // namespace

class RefTest : public HeadlessTest {};

TEST_F(RefTest, ReadsAsNoneOnceDestroyedAtTheEndOfTheFrame) {
    Entity& e = world().CreateEntity("e");
    Ref<Target> t(e.AddComponent<Target>());
    Ref<IDamageable> asInterface(t.Get());
    Ref<Entity> entity(e);
    world().Destroy(e);
    EXPECT_TRUE(t && asInterface && entity); // deferred: still there during this frame
    Step();
    EXPECT_FALSE(t);
    EXPECT_FALSE(asInterface);
    EXPECT_FALSE(entity);
    EXPECT_EQ(t.Get(), nullptr);
    EXPECT_TRUE(t == nullptr);
}

TEST_F(RefTest, ASlotReusedByANewObjectDoesNotRevive) {
    Entity& a = world().CreateEntity("a");
    Ref<Entity> old(a);
    world().DestroyImmediate(a);
    Step();
    // Eight creations give the world ample chance to reuse the slot that a held; old must stay
    // empty even then.
    for (int i = 0; i < 8; ++i)
        world().CreateEntity("new");
    EXPECT_FALSE(old);
}

TEST_F(RefTest, DereferencingAnEmptyRefThrowsNullReferenceErrorNamingTheType) {
    Ref<Target> none;
    try {
        (void)none->Hp();
        // Reached only when the dereference did not throw.
        FAIL();
    } catch (const NullReferenceError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Target"));
    }
}

TEST_F(RefTest, InterfaceAndDowncastViews) {
    Entity& e = world().CreateEntity("e");
    Ref<Component> c(e.AddComponent<Target>());
    EXPECT_EQ(c.As<IDamageable>()->Hp(), 7);
    EXPECT_TRUE(c.As<Target>());
    Ref<Component> base = Ref<Target>(e.GetComponent<Target>());
    EXPECT_EQ(base, c);
}

TEST_F(RefTest, GuardedHandlerLogsOneLineAndTheProcessCarriesOn) {
    Ref<Target> none;
    int before = 0, after = 0;
    // The throw leaves the lambda between the two increments, hence before is 1 and after 0;
    // Guarded turns it into false and one log line.
    bool ok = Guarded([&] {
        ++before;
        (void)none->Hp();
        ++after;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    auto errors = log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::StartsWith("NullReferenceError: "));
}
