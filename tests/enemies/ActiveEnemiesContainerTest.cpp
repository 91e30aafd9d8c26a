// The closest living enemy as the enemies move, the list is edited by hand and enemies leave.
#include "tests/enemies/EnemiesFixture.h"

#include "enemies/EnemyHealthBase.h"
#include "engine/core/Errors.h"

#include <gmock/gmock.h>

using namespace enemies_test;
using engine::Vec3;

namespace {

const engine::Quat kIdentity = engine::IdentityQuat();

class ClosestTest : public EnemiesTest {
protected:
    Enemy& Place(const Vec3& p) { return Grunts().PutOff(p, kIdentity); }
};

TEST_F(ClosestTest, FollowsEnemiesMovedBetweenSearches) {
    SpawnArena();
    Enemy& a = Place(Vec3(2, 0, 0));
    Enemy& b = Place(Vec3(6, 0, 0));
    ASSERT_EQ(Field().FindClosest(Vec3(0), 10.0f), &a);

    // Moved directly, then with their parent: each move is seen by the next search.
    a.transform().SetPosition(Vec3(8, 0, 0));
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), &b);
    engine::Transform& parent = *b.transform().parent();
    ASSERT_EQ(a.transform().parent(), &parent);
    parent.SetPosition(parent.position() + Vec3(0, 0, 20));
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), nullptr);
    EXPECT_EQ(Field().FindClosest(Vec3(6, 0, 20), 1.0f), &b);
    EXPECT_EQ(Field().FindClosest(Vec3(8, 0, 20), 1.0f), &a);

    // Walking on their own over frames.
    a.transform().SetPosition(Vec3(1, 0, 0));
    Step(1, kFrame);
    EXPECT_EQ(Field().FindClosest(a.transform().position(), 0.01f), &a);
}

TEST_F(ClosestTest, ListEditedByHandKeepsItsOrderForTies) {
    SpawnArena();
    Enemy& a = Place(Vec3(4, 0, 0));
    Enemy& b = Place(Vec3(0, 0, 4));
    Enemy& c = Place(Vec3(0, 0, 9));
    ASSERT_EQ(Field().FindClosest(Vec3(0), 10.0f), &a);

    auto& list = Field().activeEnemies;
    std::swap(list[0], list[1]);
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), &b);
    // Shorter, then longer again, with a stranger in a known slot.
    list.erase(list.begin());
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), &a);
    Field().Remove(a);
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), &c);
    list.insert(list.begin(), &b);
    list.push_back(&a);
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), &b);
    EXPECT_EQ(Field().FindClosest(Vec3(4, 0, 0), 1.0f), &a);
}

// The field's list is told of its enemies' moves; a second list of the same enemies cannot be,
// and looks at each of them every time.
TEST_F(ClosestTest, ASecondListOfTheSameEnemiesFollowsThemToo) {
    SpawnArena();
    Enemy& a = Place(Vec3(2, 0, 0));
    Enemy& b = Place(Vec3(6, 0, 0));
    ASSERT_EQ(Field().FindClosest(Vec3(0), 10.0f), &a);
    My::Scriptables::Container::ActiveEnemiesContainer_SO other;
    other.Add(b);
    other.Add(a);
    EXPECT_EQ(other.FindClosest(Vec3(0), 10.0f), &a);
    a.transform().SetPosition(Vec3(9, 0, 0));
    EXPECT_EQ(other.FindClosest(Vec3(0), 10.0f), &b);
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), &b);
    b.transform().SetPosition(Vec3(0, 0, 12));
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), &a);
    EXPECT_EQ(other.FindClosest(Vec3(0), 10.0f), &a);
}

TEST_F(ClosestTest, ADestroyedEnemyStillListedIsANullReference) {
    SpawnArena();
    Enemy& a = Place(Vec3(2, 0, 0));
    Place(Vec3(6, 0, 0));
    ASSERT_EQ(Field().FindClosest(Vec3(0), 10.0f), &a);
    world().DestroyImmediate(a.entity());
    EXPECT_THROW(Field().FindClosest(Vec3(0), 10.0f), engine::NullReferenceError);
}

} // namespace
