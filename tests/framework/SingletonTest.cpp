// The singleton component base.
#include "framework/Singleton.h"
#include "engine/core/Entity.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Ref;
using testing_support::HeadlessTest;
using testing_support::HeadlessWorld;

namespace {

// The log is searched for this text, so it must match the warning in Singleton word for word.
const char* const kSecondInstance =
    "[Singleton] Trying to instantiate a second instance of a singleton class.";

// Adds nothing of its own, so it shows how the base behaves when no hook is overridden.
class Banner : public Singleton<Banner> {};

// Overrides the creation and destruction hooks and calls the base versions.
class Camera : public Singleton<Camera> {
public:
    // Counts each run of the creation hook, also for an instance that was refused registration.
    int created = 0;

protected:
    void OnCreate() override {
        // Registration happens in the base version, so an override that left this call out would
        // not register itself.
        Singleton::OnCreate();
        ++created;
    }
    void OnDestroy() override { Singleton::OnDestroy(); }
};

class SingletonTest : public HeadlessTest {
protected:
    // With active set to false the component is added to an inactive entity, and its creation hook
    // waits until the entity is activated.
    template <class T>
    T& Make(const std::string& name, bool active = true) {
        return world().CreateEntity(name, nullptr, active).AddComponent<T>();
    }
};

TEST_F(SingletonTest, FirstInstanceRegistersItself) {
    EXPECT_FALSE(Banner::IsInitialized());
    auto& first = Make<Banner>("First");
    EXPECT_TRUE(Banner::IsInitialized());
    EXPECT_EQ(Banner::Instance().Get(), &first);
}

TEST_F(SingletonTest, SecondInstanceWarnsOnceAndStaysAliveUnregistered) {
    auto& first = Make<Banner>("First");
    auto& second = Make<Banner>("Second");
    EXPECT_EQ(log().Count(kSecondInstance), 1u);
    EXPECT_EQ(log().Texts(engine::LogLevel::Warning).size(), 1u);
    // Several steps show that the warning belongs to creation and is not repeated while the second
    // instance lives on.
    Step(3);
    EXPECT_EQ(log().Count(kSecondInstance), 1u);
    EXPECT_EQ(Banner::Instance().Get(), &first);
    EXPECT_TRUE(Ref<Banner>(&second));
    // Destroying the unregistered one leaves the registration alone.
    world().Destroy(second.entity());
    Step();
    EXPECT_EQ(Banner::Instance().Get(), &first);
}

// The second instance was refused while the first held the place and is not promoted when the
// first goes. IsInitialized() only reports, so it stays false until Instance() searches the scene
// and registers what it finds.
TEST_F(SingletonTest, DestroyedInstanceCountsAsNoneAndTheSearchFindsAnother) {
    auto& first = Make<Banner>("First");
    auto& second = Make<Banner>("Second");
    world().Destroy(first.entity());
    Step();
    EXPECT_FALSE(Banner::IsInitialized());
    EXPECT_EQ(Banner::Instance().Get(), &second); // found in the scene and registered
    EXPECT_TRUE(Banner::IsInitialized());
}

TEST_F(SingletonTest, InstanceWithNoneRegisteredSearchesActiveEntitiesOnly) {
    auto& hidden = Make<Banner>("Hidden", false);
    // The search passes over the inactive entity and returns an empty reference, and a failed
    // search registers nothing.
    EXPECT_FALSE(Banner::Instance());
    EXPECT_FALSE(Banner::IsInitialized());
    hidden.entity().SetActive(true); // creation runs now and registers it
    EXPECT_EQ(Banner::Instance().Get(), &hidden);
}

TEST_F(SingletonTest, DerivedHooksThatCallTheBaseKeepTheRules) {
    auto& first = Make<Camera>("Main");
    auto& second = Make<Camera>("Other");
    // Both hooks ran, 1 + 1 = 2: being refused as the second instance does not stop the rest of
    // the derived OnCreate().
    EXPECT_EQ(first.created + second.created, 2);
    EXPECT_EQ(log().Count(kSecondInstance), 1u);
    EXPECT_EQ(Camera::Instance().Get(), &first);
    world().Destroy(first.entity());
    Step();
    EXPECT_EQ(Camera::Instance().Get(), &second);
}

TEST_F(SingletonTest, EachClassHasItsOwnInstance) {
    auto& banner = Make<Banner>("Banner");
    auto& camera = Make<Camera>("Camera");
    EXPECT_EQ(Banner::Instance().Get(), &banner);
    EXPECT_EQ(Camera::Instance().Get(), &camera);
    // Separate registrations per class mean that one Banner and one Camera do not count as a
    // second instance of each other.
    EXPECT_EQ(log().Count(kSecondInstance), 0u);
}

TEST(SingletonWorlds, NewWorldStartsUnregistered) {
    {
        HeadlessWorld first;
        first.CreateEntity("Banner").AddComponent<Banner>();
        ASSERT_TRUE(Banner::IsInitialized());
    }
    // Built after the first world is gone but in the same process, so a registration that outlived
    // its world would show here, either as initialized or as a warning when the next Banner is
    // made.
    HeadlessWorld second;
    EXPECT_FALSE(Banner::IsInitialized());
    auto& again = second.CreateEntity("Banner").AddComponent<Banner>();
    EXPECT_EQ(Banner::Instance().Get(), &again);
    EXPECT_EQ(second.log().Count(kSecondInstance), 0u);
}

} // namespace
