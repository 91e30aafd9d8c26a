/*
 * Checks how placement and activation pass down a hierarchy of entities, and that values kept
 * between reads never lag behind a change. Each test builds a few entities in the fixture's world,
 * changes one level and reads the result there or at another level. Comparisons allow a small
 * error where rotations and scales are multiplied through, except in the last test, which compares
 * bytes.
 */
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace engine;
using testing_support::HeadlessTest;

namespace {
// Compares axis by axis, so a failure shows which one is off. Zero and negative zero count as
// equal here, unlike in the bitwise test at the end.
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
    // The way back from world to local: (10, 5, 0) less the parent's (10, 0, 0) is (0, 5, 0), the
    // turn about y leaves that alone, and the scale of 2 halves it to 2.5.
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
    // The parent stands at x = 5, so keeping world x = 1 needs a local x of 1 - 5 = -4.
    ExpectNear(b.transform().localPosition(), {-4, 2, 3});
    // With false the local numbers are kept instead. Without a parent they are the world position,
    // so the entity jumps from (1, 2, 3) to (-4, 2, 3).
    b.SetParent(nullptr, false);
    ExpectNear(b.transform().position(), {-4, 2, 3});
}

TEST_F(TransformTest, LookAtAndEulerRoundTrip) {
    Entity& e = world().CreateEntity("e");
    e.transform().LookAt({0, 0, -5});
    ExpectNear(e.transform().forward(), {0, 0, -1});
    for (Vec3 angles : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 0)}) {
        e.transform().SetEulerAngles(angles);
        // The angles read back may be another triple for the same turn, so they are compared as
        // rotations.
        Quat back = QuatFromEuler(e.transform().eulerAngles());
        // A quaternion and its negative are the same rotation, hence the absolute value: a dot
        // product of 1 or -1 both mean a match.
        EXPECT_NEAR(std::abs(glm::dot(back, e.transform().rotation())), 1.0f, 1e-4);
    }
}

TEST_F(TransformTest, ActivationCascadesThroughTheHierarchy) {
    Entity& root = world().CreateEntity("root");
    Entity& mid = world().CreateEntity("mid", &root);
    Entity& leaf = world().CreateEntity("leaf", &mid);
    mid.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    // Switching off a parent leaves the child's own flag alone, which is what lets the leaf come
    // back later without being switched on itself.
    EXPECT_TRUE(leaf.activeSelf());
    root.SetActive(false);
    // The middle is on again but the root is still off, and one inactive ancestor is enough to
    // keep the leaf inactive.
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
    // Only the child is watched. The parent's move must reach the counter through the hierarchy,
    // and the other entity's move must not.
    child.transform().SetWatch(counter);
    // The cases share the same entities and run in order, so destruction has to stay last: it
    // takes the child away with its parent.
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
        // The counter is never set back, so each case is judged by how much it rises, not by its
        // total.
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
    // The changes pile up: each case starts from the placement the earlier ones left, so an
    // inverse left over from any step would put the child in the wrong place.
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
             // The three factors differ, so a mix-up of axes would show, and none is zero, so the
             // matrix can still be inverted.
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
        // Setting a world position under a parent needs the inverse of the placement above.
        // Reading it back goes the other way, so the two agree only if both are up to date.
        child.transform().SetPosition(target);
        const Vec3 at = child.transform().position();
        EXPECT_NEAR(glm::distance(at, target), 0, 1e-4f) << c.change;
        // A matrix times its inverse is the identity: ones where column and row are equal, zeros
        // elsewhere. This is checked for the parent even after the child has moved to the top.
        const Mat4 roundTrip =
            parent.transform().localToWorldMatrix() * parent.transform().worldToLocalMatrix();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(roundTrip[col][row], col == row ? 1 : 0, 1e-4f) << c.change;
    }
}

// A stale transform's position and rotation are read without its matrix: they must be the
// matrix's own values to the last bit (signs of zero included), or games would drift apart
// from their replays. Random chains of moves, turns and scales, zeros and negative zeros.
TEST_F(TransformTest, StaleReadsMatchTheMatrixBitForBit) {
    // The fixed seed gives the same chain of changes in each run, so a failing round can be
    // repeated.
    Rng rng(7);
    auto pick = [&](float lo, float hi) { return rng.Range(lo, hi); };
    auto coordinate = [&] {
        // About 15% of coordinates are zero, another 15% are negative zero, and the rest lie
        // between -50 and 50.
        const float r = rng.Value();
        return r < 0.15f ? 0.0f : r < 0.3f ? -0.0f : pick(-50, 50);
    };
    std::vector<Entity*> chain{&world().CreateEntity("E0")};
    for (int i = 1; i < 4; ++i)
        chain.push_back(&world().CreateEntity("E" + std::to_string(i), chain.back()));
    // Bytes are compared because == takes 0.0f and -0.0f as equal and would miss a changed sign.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int round = 0; round < 300; ++round) {
        // The links take turns: round 5 changes entity 5 % 4 = 1, which also makes entities 2 and
        // 3 stale, while entity 0 is untouched.
        Transform& t = chain[static_cast<size_t>(round) % chain.size()]->transform();
        t.SetLocalPosition({coordinate(), coordinate(), coordinate()});
        if (round % 3 == 0) t.SetLocalEulerAngles({pick(-180, 180), pick(-180, 180), 0});
        if (round % 5 == 0) t.SetLocalScale({pick(0.5f, 2), pick(0.5f, 2), pick(0.5f, 2)});
        for (Entity* e : chain) {
            const Transform& x = e->transform();
            // Position and rotation must be read before the matrix is asked for. Asking first
            // would bring the transform up to date, and the stale path would go untested.
            const Vec3 position = x.position();
            const Quat rotation = x.rotation();
            const Vec3 fromMatrix(x.localToWorldMatrix()[3]);
            ASSERT_TRUE(same(position, fromMatrix)) << "round " << round << ", " << e->name();
            // The second read comes after the matrix was built, so this compares the stale answer
            // with the up-to-date one.
            ASSERT_TRUE(same(rotation, x.rotation())) << "round " << round << ", " << e->name();
        }
    }
}
