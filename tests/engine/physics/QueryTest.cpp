/*
 * Fires line and ray casts at boxes and balls placed in code and checks what is hit first, where,
 * and which entity and body the hit names. Most tests put colliders one behind the other along +Z
 * from the origin, so the name of the first hit tells whether a filter let the nearer one through.
 * Queries read the scene as it stands at the call: a test steps the world just where a body has to
 * move under its own velocity.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace physics_test;

namespace {

// Used both as a layer index and as a shift count: the mask bit for it is 1u << 8, or 256.
constexpr int kCustomLayer = 8;

// One row of the mask table. `mask` is read only when `useDefaultMask` is false, so the 0 in the
// default rows is a filler and not an empty mask.
struct MaskCase {
    const char* name;
    int blockerLayer;
    uint32_t mask;
    bool useDefaultMask;
    const char* firstHit;
};

class LinecastMaskTest : public PhysicsTest, public testing::WithParamInterface<MaskCase> {};

// Blocker spans z 4 to 6 and Wall 9.5 to 10.5, both across the cast line. Blocker is therefore hit
// first unless its layer is filtered out, and then the cast must go on to Wall and not stop with
// no hit.
TEST_P(LinecastMaskTest, LinecastSkipsLayersOutsideItsMask) {
    const MaskCase& c = GetParam();
    Entity& blocker = Box("Blocker", Vec3(0, 0, 5), Vec3(2), 0);
    blocker.SetLayer(c.blockerLayer);
    Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1), 0);
    RaycastHit hit;
    bool any = c.useDefaultMask ? Physics::Linecast(Vec3(0), Vec3(0, 0, 20), hit)
                                : Physics::Linecast(Vec3(0), Vec3(0, 0, 20), hit, c.mask);
    // Must abort on a miss, because the next line reads through `hit.entity`.
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.entity->name(), c.firstHit);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, LinecastMaskTest,
    testing::Values(
        MaskCase{"DefaultLayerDefaultMask", Layers::Default, 0, true, "Blocker"},
        MaskCase{"IgnoreRaycastDefaultMask", Layers::IgnoreRaycast, 0, true, "Wall"},
        MaskCase{"IgnoreRaycastAskedFor", Layers::IgnoreRaycast, Layers::kAll, false, "Blocker"},
        MaskCase{"WaterOutsideMask", Layers::Water, 1u << Layers::Default, false, "Wall"},
        MaskCase{"CustomLayerInMask", kCustomLayer, (1u << kCustomLayer) | 1u, false, "Blocker"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second cast proves that the wall can be hit on this line, so the first one misses because of
// its mask alone. The third ends at z = 9, half a unit before the wall's front face at 9.5.
TEST_F(PhysicsTest, MaskWithoutAnyHitLayerFindsNothing) {
    Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1), 0);
    EXPECT_FALSE(Physics::Linecast(Vec3(0), Vec3(0, 0, 20), 1u << kCustomLayer));
    EXPECT_TRUE(Physics::Linecast(Vec3(0), Vec3(0, 0, 20)));
    EXPECT_FALSE(Physics::Linecast(Vec3(0), Vec3(0, 0, 9))) << "stops short of the wall";
}

TEST_F(PhysicsTest, TriggersAreHitOnlyWhenAsked) {
    Entity& zone = Box("Zone", Vec3(0, 0, 5), Vec3(2), 0);
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1), 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(Vec3(0), Vec3(0, 0, 20), hit));
    EXPECT_EQ(hit.entity->name(), "Wall");
    // The mask comes before the trigger option in the argument list, so it has to be spelled out
    // even though it is the default.
    ASSERT_TRUE(Physics::Linecast(Vec3(0), Vec3(0, 0, 20), hit, Physics::kDefaultMask,
                                  QueryTriggers::Collide));
    EXPECT_EQ(hit.entity->name(), "Zone");
}

TEST_F(PhysicsTest, HitTellsPointNormalDistanceAndWhoWasHit) {
    Entity& body = Make("Body", Vec3(0, 0, 10));
    Rigidbody& rb = body.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    // Mass 0 leaves Part without a Rigidbody of its own. Its collider counts as part of the
    // parent's body, which has no collider itself.
    Entity& part = Box("Part", Vec3(3, 0, 10), Vec3(2), 0, &body);
    Entity& post = Box("Post", Vec3(-3, 0, 10), Vec3(2), 0);

    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out as 10 - 1 = 9 world
    // units, not as 4.5 multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, 0), Vec3(0, 0, 2), hit));
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - Vec3(3, 0, 9)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - Vec3(0, 0, -1)), 0, 1e-4f);
    EXPECT_EQ(hit.collider.Get(), part.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody.Get(), &rb);
    EXPECT_EQ(hit.entity.Get(), &body) << "the body's entity, not the part's";

    ASSERT_TRUE(Physics::Linecast(Vec3(-3, 5, 10), Vec3(-3, -5, 10), hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.entity.Get(), &post) << "no body: the collider's entity";

    // Hits follow the body as it moves.
    rb.SetVelocity(Vec3(0, 0, 5));
    // Ten steps of 0.02 at speed 5 carry the body one unit along Z, so the front face of Part goes
    // from 9 to 10.
    Steps(10);
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 10, 1e-3f);
}

TEST_F(PhysicsTest, LineOfSightFromInsideAColliderSeesPastIt) {
    // A cast from an entity's own position starts inside its collider, which it does not see.
    Entity& shooter = Ball("Shooter", Vec3(0), 0.5f, 0);
    Entity& target = Ball("Target", Vec3(0, 0, 8), 0.5f, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(Pos(shooter), Pos(target), hit));
    EXPECT_EQ(hit.entity.Get(), &target);
    // Cover spans z 3.5 to 4.5, between the two balls. The same cast saw the target a moment ago,
    // so the change is due to the box.
    Box("Cover", Vec3(0, 0, 4), Vec3(1), 0);
    ASSERT_TRUE(Physics::Linecast(Pos(shooter), Pos(target), hit));
    EXPECT_EQ(hit.entity->name(), "Cover");
}

// Far has its front face at 5000 - 5 = 4995, so a limit of 4990 ends five units short of it. Zero
// length, zero direction and NaN must come back as a plain miss.
TEST_F(PhysicsTest, DegenerateAndEndlessCasts) {
    Box("Far", Vec3(0, 0, 5000), Vec3(10), 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast(Vec3(1), Vec3(1), hit)) << "no length";
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), hit)) << "no direction";
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 4990.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(NAN, 0, 1), hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, -1), hit)) << "away from everything";
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit)) << "no limit by default";
    EXPECT_NEAR(hit.distance, 4995, 1e-2f);
}

// No step runs in this test: spawning, moving and deactivating must each show in the very next
// cast. The top face is at 0.5 first and at 3.5 after the move.
TEST_F(PhysicsTest, CastsSeeWhatWasJustSpawnedAndMoved) {
    EXPECT_FALSE(Physics::Linecast(Vec3(0, 10, 0), Vec3(0, -10, 0)));
    Entity& e = Box("Fresh", Vec3(0), Vec3(1), 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(Vec3(0, 10, 0), Vec3(0, -10, 0), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    e.transform().SetPosition(Vec3(0, 3, 0));
    ASSERT_TRUE(Physics::Linecast(Vec3(0, 10, 0), Vec3(0, -10, 0), hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    e.SetActive(false);
    EXPECT_FALSE(Physics::Linecast(Vec3(0, 10, 0), Vec3(0, -10, 0)));
}

} // namespace
