/*
 * Checks which rigidbody a collider belongs to, how changes of size, scale, axis and trigger state
 * alter what rays and bodies meet, and how bodies and colliders load from JSON templates. The
 * tests build entities in a headless world, let it step where the simulation has to catch up, and
 * read the outcome from positions, collider counts or rays. Attachment can be read straight after
 * set-up, while collider counts are read only after a step. Two parameterized suites carry the
 * capsule axes and the templates that must fail to load.
 */
#include "engine/core/Template.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace physics_test;
using testing::HasSubstr;

namespace {

// A miss gives -1000, far below any surface built here, so it cannot be mistaken for a hit. The
// ray uses the default cast settings, which leave triggers out.
float DownHitHeight(const Vec3& from) {
    RaycastHit hit;
    return Physics::Raycast(from, Vec3(0, -1, 0), hit) ? hit.point.y : -1000.0f;
}

// Mass 0 gives the two boxes no body of their own, so both attach to the cart's and the simulation
// holds them as one object beside the ground. The cart comes to rest at y 1.0: the ground's top at
// 0.5 plus half a box.
TEST_F(PhysicsTest, CollidersOnChildrenFormOneBodyWithTheNearestRigidbody) {
    Ground();
    Entity& root = Make("Cart", Vec3(0, 3, 0));
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    Entity& left = Box("Left", Vec3(-1, 3, 0), Vec3(1), 0, &root);
    Entity& right = Box("Right", Vec3(1, 3, 0), Vec3(1), 0, &root);
    Steps(1);
    EXPECT_EQ(rb.colliderCount(), 2u);
    EXPECT_EQ(left.GetComponent<Collider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(physics().objectCount(), 2u) << "ground and one compound body";

    Steps(150);
    EXPECT_NEAR(Pos(root).y, 1.0f, 0.03f);
    EXPECT_NEAR(Pos(right).x - Pos(left).x, 2.0f, 1e-4f) << "the parts keep their places";
    EXPECT_NEAR(Pos(left).y, Pos(root).y, 1e-4f);
    EXPECT_TRUE(rb.IsSleeping());
}

// The owner is the nearest enabled Rigidbody on the way up the hierarchy. Each switch is followed
// by a step before the new owner is read, and enabling the inner body again takes the collider
// back from wherever it went.
TEST_F(PhysicsTest, ColliderMovesToTheNextBodyUpWhenItsOwnGoes) {
    Entity& outer = Make("Outer", Vec3(0, 10, 0));
    Rigidbody& outerBody = outer.AddComponent<Rigidbody>();
    Entity& inner = Make("Inner", Vec3(0, 10, 0), &outer);
    Rigidbody& innerBody = inner.AddComponent<Rigidbody>();
    Entity& part = Box("Part", Vec3(0, 10, 0), Vec3(1), 0, &inner);
    Collider& c = *part.GetComponent<Collider>();
    EXPECT_EQ(c.attachedRigidbody(), &innerBody) << "known before the collider joins";
    Steps(1);
    EXPECT_EQ(innerBody.colliderCount(), 1u);
    EXPECT_EQ(outerBody.colliderCount(), 0u);

    innerBody.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(c.attachedRigidbody(), &outerBody);
    EXPECT_EQ(outerBody.colliderCount(), 1u);

    outerBody.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(c.attachedRigidbody(), nullptr) << "no body left: static";
    // With both bodies off nothing may move the part, so the positions are compared exactly,
    // without a tolerance.
    Vec3 p = Pos(part);
    Steps(10);
    EXPECT_EQ(Pos(part), p);

    innerBody.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(c.attachedRigidbody(), &innerBody);
    EXPECT_LT(Pos(part).y, p.y) << "falls with its body again";
}

TEST_F(PhysicsTest, MovedStaticColliderBecomesKinematicAndPushes) {
    Ground();
    Entity& wall = Box("Wall", Vec3(-3, 1.5f, 0), Vec3(1, 2, 4), 0);
    Entity& crate = Box("Crate", Vec3(0, 1, 0));
    Steps(20);
    // The wall has no Rigidbody; it is moved through its transform at 4 m/s, one small move per
    // step. Wall and crate are each 1 m thick along x, so touching centres lie 1 m apart, and 0.9
    // leaves room for slight overlap.
    for (int i = 0; i < 75; ++i) {
        wall.transform().Translate(Vec3(4 * kStep, 0, 0));
        Steps(1);
    }
    EXPECT_GT(Pos(crate).x, Pos(wall).x + 0.9f) << "the crate was shoved, not passed through";
}

// A sphere cannot stretch along one axis, so a scale of (1, 3, 1) turns radius 0.5 into 1.5 in all
// directions.
TEST_F(PhysicsTest, ScaleReshapesCollidersInPlace) {
    Entity& ball = Ball("Ball", Vec3(0), 0.5f, 0);
    EXPECT_NEAR(DownHitHeight(Vec3(0, 10, 0)), 0.5f, 1e-3f);
    ball.transform().SetLocalScale(Vec3(1, 3, 1));
    EXPECT_NEAR(DownHitHeight(Vec3(0, 10, 0)), 1.5f, 1e-3f) << "largest axis scales the radius";

    // A body grown from nothing (the merged hero) reshapes every frame without trouble.
    Ground();
    Entity& hero = Box("Hero", Vec3(5, 3, 0));
    // The first pass of the loop steps a dynamic body whose scale is still 0, then the scale
    // climbs by a twelfth per step up to 1. A shape without volume could turn the position into
    // NaN or infinity, which would then stay, so each frame is checked.
    hero.transform().SetLocalScale(Vec3(0));
    for (int i = 0; i <= 12; ++i) {
        hero.transform().SetLocalScale(Vec3(i / 12.0f));
        Steps(1);
        Vec3 p = Pos(hero);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            << "frame " << i;
    }
    Steps(150);
    EXPECT_NEAR(Pos(hero).y, 1.0f, 0.03f);
    EXPECT_NEAR(DownHitHeight(Vec3(5, 10, 0)), 1.5f, 0.03f);
}

// No step runs between a setter and the next ray, so queries must pick up the new shape by
// themselves. The top goes from 0.5 to 2 with height 4, then to 3 once the centre is raised by 1.
// As a trigger the box is no longer hit, and a NaN size is refused with an exception.
TEST_F(PhysicsTest, SizeSettersTakeEffectForTheNextQuery) {
    Entity& e = Make("Shape", Vec3(0));
    auto& box = e.AddComponent<BoxCollider>();
    EXPECT_NEAR(DownHitHeight(Vec3(0, 10, 0)), 0.5f, 1e-3f);
    box.SetSize(Vec3(1, 4, 1));
    EXPECT_NEAR(DownHitHeight(Vec3(0, 10, 0)), 2.0f, 1e-3f);
    box.SetCenter(Vec3(0, 1, 0));
    EXPECT_NEAR(DownHitHeight(Vec3(0, 10, 0)), 3.0f, 1e-3f);
    box.SetIsTrigger(true);
    EXPECT_EQ(DownHitHeight(Vec3(0, 10, 0)), -1000.0f);
    EXPECT_THROW(box.SetSize(Vec3(1, NAN, 1)), ArgumentOutOfRangeError);
}

// One ray against a capsule of radius 0.5 and height 3. Since the height includes the caps, the
// surface lies 1.5 from the centre along the axis (10 - 1.5 = 8.5) and 0.5 across it (10 - 0.5 =
// 9.5).
struct CapsuleCase {
    const char* name;
    CapsuleDirection direction;
    Vec3 rayFrom;           // toward the origin
    float expectedDistance; // from 10 units away
};

class CapsuleTest : public PhysicsTest, public testing::WithParamInterface<CapsuleCase> {};

TEST_P(CapsuleTest, HeightRunsAlongItsDirectionCapsIncluded) {
    const CapsuleCase& c = GetParam();
    Entity& e = Make("Capsule", Vec3(0));
    auto& capsule = e.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3);
    capsule.SetDirection(c.direction);
    RaycastHit hit;
    // The direction passed is 10 units long, yet the distance is expected in world units, not in
    // multiples of that vector.
    ASSERT_TRUE(Physics::Raycast(c.rayFrom, -c.rayFrom, hit));
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CapsuleTest,
    testing::Values(CapsuleCase{"AlongX", CapsuleDirection::X, Vec3(10, 0, 0), 8.5f},
                    CapsuleCase{"AcrossX", CapsuleDirection::X, Vec3(0, 10, 0), 9.5f},
                    CapsuleCase{"AlongY", CapsuleDirection::Y, Vec3(0, 10, 0), 8.5f},
                    CapsuleCase{"AcrossY", CapsuleDirection::Y, Vec3(0, 0, 10), 9.5f},
                    CapsuleCase{"AlongZ", CapsuleDirection::Z, Vec3(0, 0, -10), 8.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- authored in templates ----------------------------------------------------------------

TEST_F(PhysicsTest, TemplatesAuthorBodiesAndCollidersByFieldName) {
    Ref<Entity> e = headless.Spawn("Grunt", R"({
        "name": "Grunt", "position": [0, 5, 0], "layer": "Water",
        "components": [
            { "type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0, "useGravity": false,
              "isKinematic": false, "constraints": ["FreezePositionX", "FreezeRotation"], "neverSleep": true,
              "collisionGroup": 2 },
            { "type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": "Z", "center": [0, 1, 0] },
            { "type": "SphereCollider", "radius": 2, "isTrigger": true },
            { "type": "BoxCollider", "size": [1, 2, 3], "center": [0, 0, 5] } ] })");
    ASSERT_TRUE(e);
    const Rigidbody& rb = *e->GetComponent<Rigidbody>();
    EXPECT_EQ(rb.mass(), 3);
    EXPECT_EQ(rb.drag(), 0.5f);
    EXPECT_EQ(rb.angularDrag(), 0);
    EXPECT_FALSE(rb.useGravity());
    EXPECT_EQ(rb.constraints(),
              RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(rb.neverSleep());
    EXPECT_EQ(rb.collisionGroup(), 2);
    const auto& capsule = *e->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.radius(), 0.4f);
    EXPECT_EQ(capsule.height(), 1.8f);
    EXPECT_EQ(capsule.direction(), CapsuleDirection::Z);
    EXPECT_EQ(capsule.center(), Vec3(0, 1, 0));
    EXPECT_TRUE(e->GetComponent<SphereCollider>()->isTrigger());
    EXPECT_EQ(e->GetComponent<BoxCollider>()->size(), Vec3(1, 2, 3));
    Steps(1);
    // The trigger counts towards the body's colliders just like the two solid ones.
    EXPECT_EQ(rb.colliderCount(), 3u);
    // Gravity is off and nothing touches the body, so the step must leave the authored position
    // exactly as it was.
    EXPECT_EQ(Pos(*e), Vec3(0, 5, 0));
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(Vec3(0, 5, 20), Vec3(0, 0, -1), hit, Physics::kInfinity, Layers::kAll));
    // The box is centred at z 5 and 3 deep, so a ray coming from z 20 meets its face at 5 + 1.5 =
    // 6.5. The hit names the entity that carries all the colliders.
    EXPECT_NEAR(hit.point.z, 6.5f, 1e-3f);
    EXPECT_EQ(hit.entity.Get(), e.Get());
}

TEST_F(PhysicsTest, ConstraintsMayBeAuthoredAsANumber) {
    Ref<Entity> e = headless.Spawn(
        "Frozen", R"({ "components": [ { "type": "Rigidbody", "constraints": 126 } ] })");
    EXPECT_EQ(e->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
}

// A component with one wrong field, and a piece of text that the load error has to contain.
struct BadField {
    const char* name;
    const char* component;
    const char* problem;
};

class BadFieldTest : public PhysicsTest, public testing::WithParamInterface<BadField> {};

TEST_P(BadFieldTest, WrongFieldIsALoadErrorNamingFileAndProblem) {
    const BadField& c = GetParam();
    std::string text =
        std::string(R"({ "name": "Broken", "components": [ )") + c.component + " ] }";
    try {
        headless.Spawn(c.name, text);
        // FAIL leaves the test at once, so a template that loads by mistake is reported with its
        // text. An exception of another type is not caught here and fails the test too.
        FAIL() << "loaded " << text;
    } catch (const LoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr(std::string(c.name) + ".json"));
        EXPECT_THAT(e.what(), HasSubstr(c.problem));
    }
    EXPECT_EQ(world().activeScene().entityCount(), 0u) << "nothing half-built";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadFieldTest,
    testing::Values(
        BadField{"DirectionNumber", R"({ "type": "CapsuleCollider", "direction": 7 })",
                 "a capsule direction is 0 (X), 1 (Y) or 2 (Z), got 7"},
        BadField{"DirectionName", R"({ "type": "CapsuleCollider", "direction": "W" })",
                 "unknown capsule direction \"W\" (one of: X, Y, Z)"},
        BadField{"ConstraintName", R"({ "type": "Rigidbody", "constraints": ["FreezeSideways"] })",
                 "unknown constraint \"FreezeSideways\""},
        BadField{"ConstraintNumber", R"({ "type": "Rigidbody", "constraints": 1 })",
                 "sum of freeze flags"},
        BadField{"ConstraintKind", R"({ "type": "Rigidbody", "constraints": true })",
                 "expected a list of constraint names or a number, got"},
        BadField{"ShortSize", R"({ "type": "BoxCollider", "size": [1, 2] })", "/components/0/size"},
        BadField{"MassText", R"({ "type": "Rigidbody", "mass": "heavy" })", "expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a field of the wrong type, a number out of range does not stop the load: it is logged
// with the entity's name and replaced by a usable value. The messages are expected before the
// first step.
TEST_F(PhysicsTest, AuthoredMassTheSimulationCannotTakeIsReported) {
    Ref<Entity> e = headless.Spawn("Weightless", R"({ "name": "Feather", "position": [0, 10, 0],
        "components": [ { "type": "Rigidbody", "mass": 0, "drag": -1, "collisionGroup": -3 },
                        { "type": "BoxCollider" } ] })");
    EXPECT_TRUE(
        log().Contains("Rigidbody on 'Feather': mass must be above 0, got 0.000000; using 1"));
    EXPECT_TRUE(log().Contains(
        "Rigidbody on 'Feather': collisionGroup must be 0 or more, got -3; using 0"));
    EXPECT_EQ(e->GetComponent<Rigidbody>()->collisionGroup(), 0);
    EXPECT_TRUE(
        log().Contains("Rigidbody on 'Feather': drag must be 0 or more, got -1.000000; using 0"));
    Steps(10);
    EXPECT_LT(Pos(*e).y, 10) << "still a dynamic body";
}

} // namespace
