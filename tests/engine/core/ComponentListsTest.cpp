#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

class Counted : public Component {
public:
    int updates = 0, fixed = 0, ends = 0;

protected:
    void OnUpdate() override { ++updates; }
    void OnFixedUpdate() override { ++fixed; }
    void OnEndOfFrame() override { ++ends; }
};

// Switches other components on and off from inside the update walk.
class Switcher : public Component {
public:
    std::vector<Counted*> on, off;
    std::vector<Entity*> activate;

protected:
    void OnUpdate() override {
        for (Counted* c : on)
            c->SetEnabled(true);
        for (Counted* c : off)
            c->SetEnabled(false);
        for (Entity* e : activate)
            e->SetActive(true);
    }
};

// Enough components to span several words of the run bits, the switcher in the middle.
class ComponentListsTest : public HeadlessTest {
protected:
    static constexpr int kCount = 200, kSwitcherAfter = 100;
    std::vector<Counted*> counted;
    Switcher* switcher = nullptr;

    void SetUp() override {
        for (int i = 0; i < kCount; ++i) {
            if (i == kSwitcherAfter)
                switcher = &world().CreateEntity("Switcher").AddComponent<Switcher>();
            counted.push_back(
                &world().CreateEntity("C" + std::to_string(i)).AddComponent<Counted>());
        }
        Step(); // every one started
        for (Counted* c : counted)
            c->updates = 0;
    }
    std::vector<int> Updates(std::initializer_list<int> indices) const {
        std::vector<int> n;
        for (int i : indices)
            n.push_back(counted[static_cast<size_t>(i)]->updates);
        return n;
    }
};

TEST_F(ComponentListsTest, SwitchesDuringTheWalkCountForTheComponentsNotYetReached) {
    // Switched off before the walk: skipped; switched back on by the switcher, those after it
    // run in this same frame, those before it from the next.
    for (int i : {3, 63, 64, 150, 199})
        counted[static_cast<size_t>(i)]->SetEnabled(false);
    switcher->on = {counted[3], counted[63], counted[150], counted[199]};
    switcher->off = {counted[5], counted[128]};
    Step();
    EXPECT_THAT(Updates({3, 63, 64, 150, 199, 5, 128, 0, 127}),
                testing::ElementsAre(0, 0, 0, 1, 1, 1, 0, 1, 1));
    switcher->on.clear();
    switcher->off.clear();
    Step();
    EXPECT_THAT(Updates({3, 63, 64, 150, 199, 5, 128, 0, 127}),
                testing::ElementsAre(1, 1, 0, 2, 2, 1, 0, 2, 2));
}

TEST_F(ComponentListsTest, InactiveEntitiesSkipEveryStepUntilActivatedAgain) {
    for (int i : {1, 70, 180})
        counted[static_cast<size_t>(i)]->entity().SetActive(false);
    StepSeconds(0.1);
    EXPECT_THAT(Updates({1, 70, 180, 2}), testing::ElementsAre(0, 0, 0, 6));
    EXPECT_EQ(counted[70]->fixed, 0);
    EXPECT_EQ(counted[70]->ends, 1); // the set-up frame
    // Activated from inside the walk: the one not reached yet runs at once.
    switcher->activate = {&counted[1]->entity(), &counted[180]->entity()};
    Step();
    switcher->activate.clear();
    EXPECT_THAT(Updates({1, 70, 180}), testing::ElementsAre(0, 0, 1));
    Step();
    EXPECT_THAT(Updates({1, 70, 180}), testing::ElementsAre(1, 0, 2));
}

// Every third destroyed: the lists are closed up at the frame's end; every fiftieth: the few
// holes stay and are skipped.
class DestroyedComponentsTest : public ComponentListsTest,
                                public testing::WithParamInterface<int> {};

TEST_P(DestroyedComponentsTest, LeaveTheOthersRunning) {
    const int stride = GetParam();
    std::vector<Ref<Counted>> refs(counted.begin(), counted.end());
    for (int i = 0; i < kCount; i += stride)
        world().Destroy(counted[static_cast<size_t>(i)]->entity());
    counted[4]->SetEnabled(false);
    Step(); // destroyed at its end
    for (const Ref<Counted>& c : refs)
        if (c) c->updates = 0;
    Step(2);
    int running = 0;
    for (int i = 0; i < kCount; ++i) {
        const Counted* c = refs[static_cast<size_t>(i)].Get();
        if (i % stride == 0) {
            EXPECT_EQ(c, nullptr);
            continue;
        }
        EXPECT_EQ(c->updates, i == 4 ? 0 : 2) << i;
        running += c->updates > 0;
    }
    EXPECT_EQ(running, kCount - (kCount + stride - 1) / stride - (4 % stride != 0));
    // A component added after the removals joins at the end and runs from its first frame.
    auto& late = world().CreateEntity("Late").AddComponent<Counted>();
    counted[4]->SetEnabled(true);
    Step();
    EXPECT_EQ(late.updates, 1);
    EXPECT_EQ(counted[4]->updates, 4 % stride != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Strides, DestroyedComponentsTest, testing::Values(3, 50));

} // namespace
