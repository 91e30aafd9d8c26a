#include "engine/core/Entity.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

using namespace engine;
using testing_support::HeadlessTest;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
} // namespace

class TransformTest : public HeadlessTest {};

TEST_F(TransformTest, ChildrenFollowTheirParentsPlacement) {
    Entity& parent = world().CreateEntity("parent");
    Entity& child = world().CreateEntity("child", &parent);
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {12, 0, 0}); // local +z becomes world +x, scaled
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    child.transform().SetPosition({10, 5, 0});
    ExpectNear(child.transform().localPosition(), {0, 2.5f, 0});
    ExpectNear(child.transform().InverseTransformPoint(child.transform().position()), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    Entity& a = world().CreateEntity("a");
    Entity& b = world().CreateEntity("b");
    a.transform().SetPosition({5, 0, 0});
    b.transform().SetPosition({1, 2, 3});
    b.SetParent(&a);
    ExpectNear(b.transform().position(), {1, 2, 3});
    ExpectNear(b.transform().localPosition(), {-4, 2, 3});
    b.SetParent(nullptr, false);
    ExpectNear(b.transform().position(), {-4, 2, 3});
}

TEST_F(TransformTest, LookAtAndEulerRoundTrip) {
    Entity& e = world().CreateEntity("e");
    e.transform().LookAt({0, 0, -5});
    ExpectNear(e.transform().forward(), {0, 0, -1});
    for (Vec3 angles : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 0)}) {
        e.transform().SetEulerAngles(angles);
        Quat back = QuatFromEuler(e.transform().eulerAngles());
        EXPECT_NEAR(std::abs(glm::dot(back, e.transform().rotation())), 1.0f, 1e-4);
    }
}

TEST_F(TransformTest, ActivationCascadesThroughTheHierarchy) {
    Entity& root = world().CreateEntity("root");
    Entity& mid = world().CreateEntity("mid", &root);
    Entity& leaf = world().CreateEntity("leaf", &mid);
    mid.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());
    root.SetActive(false);
    mid.SetActive(true);
    EXPECT_FALSE(leaf.activeInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

// A cache's counter hears of every move of the transforms it watches, their parents' moves and
// their entities' destruction; reads and other transforms leave it alone.
TEST_F(TransformTest, AWatchCountsMovesAndDestructionOfWhatItWatches) {
    Entity& parent = world().CreateEntity("Parent");
    Entity& child = world().CreateEntity("Child", &parent);
    Entity& other = world().CreateEntity("Other");
    auto counter = std::make_shared<uint32_t>(0);
    child.transform().SetWatch(counter);
    struct Case {
        const char* what;
        std::function<void()> act;
        uint32_t bumps;
    } cases[] = {
        {"read", [&] { (void)child.transform().position(); }, 0},
        {"own move",
         [&] {
             child.transform().SetLocalPosition({1, 0, 0});
         },
         1},
        {"own turn",
         [&] {
             child.transform().SetRotation(QuatFromEuler({0, 90, 0}));
         },
         1},
        {"parent's move",
         [&] {
             parent.transform().SetPosition({0, 2, 0});
         },
         1},
        {"another's move",
         [&] {
             other.transform().SetPosition({5, 0, 0});
         },
         0},
        {"destruction", [&] { world().DestroyImmediate(parent); }, 1},
    };
    for (const auto& c : cases) {
        const uint32_t before = *counter;
        c.act();
        EXPECT_EQ(*counter - before, c.bumps) << c.what;
    }
    EXPECT_EQ(counter.use_count(), 1) << "a destroyed transform lets go of its watch";
}

// The inverse kept for placing children follows every change above: a child set to a world
// position after each lands there.
TEST_F(TransformTest, WorldPlacementUnderAParentFollowsEveryChangeAbove) {
    Entity& top = world().CreateEntity("Top");
    Entity& parent = world().CreateEntity("Parent", &top);
    Entity& child = world().CreateEntity("Child", &parent);
    struct Case {
        const char* change;
        std::function<void()> act;
    } cases[] = {
        {"nothing yet", [] {}},
        {"parent moved",
         [&] {
             parent.transform().SetPosition({3, 1, -2});
         }},
        {"parent turned",
         [&] {
             parent.transform().SetLocalEulerAngles({0, 90, 30});
         }},
        {"parent scaled",
         [&] {
             parent.transform().SetLocalScale({2, 0.5f, 1});
         }},
        {"top moved and turned",
         [&] {
             top.transform().SetPositionAndRotation({-4, 0, 7}, QuatFromEuler({10, 0, 0}));
         }},
        {"child reparented", [&] { child.SetParent(&top); }},
    };
    const Vec3 target(1.5f, -2, 4);
    for (const auto& c : cases) {
        c.act();
        child.transform().SetPosition(target);
        const Vec3 at = child.transform().position();
        EXPECT_NEAR(glm::distance(at, target), 0, 1e-4f) << c.change;
        const Mat4 roundTrip =
            parent.transform().localToWorldMatrix() * parent.transform().worldToLocalMatrix();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(roundTrip[col][row], col == row ? 1 : 0, 1e-4f) << c.change;
    }
}
