// List and field utilities, shared waits and the constant tables.
#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Constants.h"
#include "framework/Enums.h"
#include "framework/GeneralExtentions.h"
#include "framework/Layers.h"
#include "framework/LayersIds.h"
#include "framework/ListExtentions.h"
#include "framework/Tags.h"
#include "framework/Waiters.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using engine::Component;
using engine::Ref;
using testing::ElementsAre;
using testing_support::HeadlessTest;

namespace {

// An empty component, used only as something for references to point at.
class Part : public Component {};

class UtilitiesTest : public HeadlessTest {
protected:
    Part& MakePart(const std::string& name) {
        return world().CreateEntity(name).AddComponent<Part>();
    }
};

TEST_F(UtilitiesTest, RemoveAllNullsDropsEmptyAndDestroyedRefsKeepingOrder) {
    Part& a = MakePart("a");
    Part& b = MakePart("b");
    Part& c = MakePart("c");
    // Of the six entries the two nulls and the destroyed b go, leaving a, c, a. The second a is
    // kept: duplicates are not merged.
    std::vector<Ref<Part>> list{nullptr, &a, &b, nullptr, &c, &a};
    world().Destroy(b.entity());
    Step();
    ListExtentions::RemoveAllNulls(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Get(), &a);
    EXPECT_EQ(list[1].Get(), &c);
    EXPECT_EQ(list[2].Get(), &a);
}

// The same function must work for whatever compares with nullptr, here raw pointers and
// std::function, and must accept an empty list.
TEST_F(UtilitiesTest, RemoveAllNullsOnOtherReferenceKinds) {
    int x = 1, y = 2;
    std::vector<int*> pointers{&x, nullptr, &y, nullptr};
    ListExtentions::RemoveAllNulls(pointers);
    EXPECT_THAT(pointers, ElementsAre(&x, &y));
    std::vector<std::function<void()>> callbacks{nullptr, [] {}, nullptr};
    ListExtentions::RemoveAllNulls(callbacks);
    // Two std::function objects cannot be compared with each other, so only the number left is
    // checked.
    EXPECT_EQ(callbacks.size(), 1u);
    std::vector<Ref<Part>> empty;
    ListExtentions::RemoveAllNulls(empty);
    EXPECT_TRUE(empty.empty());
}

// The result tells whether the field was filled: true when it was empty and took the new value,
// false when it already held a live object and was left alone.
TEST_F(UtilitiesTest, SetIfNullFillsOnlyAnEmptyReference) {
    Part& owner = MakePart("owner");
    Part& first = MakePart("first");
    Part& second = MakePart("second");
    Ref<Part> field;
    EXPECT_TRUE(GeneralExtentions::SetIfNull(owner, field, &first));
    EXPECT_EQ(field.Get(), &first);
    EXPECT_FALSE(GeneralExtentions::SetIfNull(owner, field, &second));
    EXPECT_EQ(field.Get(), &first);
    // A reference whose object is gone reads as empty and is filled again.
    world().Destroy(first.entity());
    Step();
    EXPECT_TRUE(GeneralExtentions::SetIfNull(owner, field, &second));
    EXPECT_EQ(field.Get(), &second);
    // Raw pointers work as well as Ref, and the owner itself may be the value assigned.
    Part* raw = nullptr;
    EXPECT_TRUE(GeneralExtentions::SetIfNull(owner, raw, &owner));
    EXPECT_FALSE(GeneralExtentions::SetIfNull(owner, raw, &second));
    EXPECT_EQ(raw, &owner);
}

// The shared waits are reusable values: game time for the timed ones, the physics step for the
// last.
class WaitingHost : public Component {
public:
    // One entry per finished wait, so the test can see how far the routine has come.
    std::vector<std::string> trace;
    engine::Routine Run() {
        co_await Waiters::halfSecond;
        trace.push_back("half");
        co_await Waiters::second;
        trace.push_back("second");
        // Waits on the same shared object a second time. A wait that kept its progress from the
        // first use would finish too early here.
        co_await Waiters::second;
        trace.push_back("second again");
        co_await Waiters::fixedUpdate;
        trace.push_back("fixed");
    }
};

TEST_F(UtilitiesTest, WaitersWaitGameTime) {
    auto& host = world().CreateEntity("Host").AddComponent<WaitingHost>();
    host.StartRoutine(host.Run());
    // At half speed 0.9 s of real time gives 0.45 s of game time, short of the half second. The
    // next 0.2 s bring it to 0.55 s and release the first wait. A wait on real time would already
    // have ended at the first check.
    engine::Time::SetTimeScale(0.5f);
    StepSeconds(0.9); // 0.45 s of game time
    EXPECT_TRUE(host.trace.empty());
    StepSeconds(0.2);
    EXPECT_THAT(host.trace, ElementsAre("half"));
    engine::Time::SetTimeScale(1);
    // At full speed the two one-second waits need at most 2 s more, and the extra 0.05 s leaves
    // room for the physics step that ends the last wait.
    StepSeconds(2.05);
    EXPECT_THAT(host.trace, ElementsAre("half", "second", "second again", "fixed"));
}

TEST(ConstantTables, HoldTheProjectsNamesAndNumbers) {
    EXPECT_EQ(Constants::PreferenceKeyNames::PLAYER_LEVEL, "Level");
    EXPECT_EQ(Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, "CurrentLevelNumber");
    EXPECT_EQ(Constants::PreferenceKeyNames::ALL_LEVELS_COMPLETED, "AllLevelsCompleted");
    EXPECT_EQ(Constants::LayersIds::NAME_OBJECT_ID, 8);
    EXPECT_EQ(static_cast<int>(Enums::Axis::X), 0);
    EXPECT_EQ(static_cast<int>(Enums::Axis::Z), 2);
    const auto* axisNames = engine::TypeRegistry::EnumNames(typeid(Enums::Axis));
    // Stops the test when the enum is not registered, because the next line dereferences the
    // pointer.
    ASSERT_NE(axisNames, nullptr);
    EXPECT_THAT(*axisNames, ElementsAre("X", "Y", "Z"));
    using namespace Brackenfold::Utils;
    // The explicit vector gives the constants one common type, so they can be compared as a list
    // in a single check.
    EXPECT_THAT((std::vector<std::string_view>{Tags::Untagged, Tags::Respawn, Tags::Finish,
                                               Tags::EditorOnly, Tags::MainCamera, Tags::Player,
                                               Tags::GameController}),
                ElementsAre("Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                            "GameController"));
}

// The layer tables mirror the engine's layer settings: each name maps to its number there.
TEST(ConstantTables, LayerNamesAndNumbersAgreeWithTheEngine) {
    using namespace Brackenfold::Utils;
    // The rows must stay in number order without gaps, because the loop takes each row's index as
    // its expected number, from 0 for Default to 4 for UI.
    const std::pair<std::string_view, int> layers[] = {
        {Layers::Default, LayersIds::Default},
        {Layers::TransparentFX, LayersIds::TransparentFX},
        {Layers::IgnoreRaycast, LayersIds::IgnoreRaycast},
        {Layers::Water, LayersIds::Water},
        {Layers::UI, LayersIds::UI}};
    for (size_t i = 0; i < std::size(layers); ++i) {
        EXPECT_EQ(layers[i].second, static_cast<int>(i));
        EXPECT_EQ(engine::Layers::NameToLayer(layers[i].first), layers[i].second)
            << layers[i].first;
    }
}

} // namespace
