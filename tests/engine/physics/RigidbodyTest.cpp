/*
 * Checks how rigid bodies move, rest, sleep and follow their entities, by stepping a small scene
 * and comparing positions and velocities with values worked out by hand. Changes reach a body in
 * two ways, through calls on the Rigidbody and through its entity's transform, and the tests pin
 * down which take effect at once and which wait for the next step. Expected numbers rest on the
 * fixture's fixed step of 0.02, so 50 steps are one second, and on velocity being updated before
 * position within a step. Tests that need a sleeping body first run enough steps for it to settle.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using namespace physics_test;

namespace {

struct RestCase {
    const char* shape;
    float restHeight; // centre height on a floor whose top is at 0.5
};

class RestingTest : public PhysicsTest, public testing::WithParamInterface<RestCase> {};

// Runs in two stages of three seconds. The first gives the body time to fall and settle, the
// second to fall asleep, and the height is checked again to show that it did not sink or creep
// while resting.
TEST_P(RestingTest, FallingBodyLandsOnStaticBoxAndComesToRest) {
    const RestCase& c = GetParam();
    Ground();
    Entity& e = Make("Faller", Vec3(0, 4, 0));
    Rigidbody& rb = e.AddComponent<Rigidbody>();
    // Copied into a string so that == compares the text and not the pointers.
    std::string shape = c.shape;
    if (shape == "box") e.AddComponent<BoxCollider>();
    if (shape == "sphere") e.AddComponent<SphereCollider>();
    // Laid along X the capsule rests on its side, one radius above the floor top at 0.5, which
    // gives it the same rest height as the sphere.
    if (shape == "capsule") e.AddComponent<CapsuleCollider>().SetDirection(CapsuleDirection::X);

    Steps(150);
    EXPECT_NEAR(Pos(e).y, c.restHeight, 0.03f);
    EXPECT_NEAR(Pos(e).x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    Steps(150);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_NEAR(Pos(e).y, c.restHeight, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestingTest,
                         testing::Values(RestCase{"box", 1.0f}, RestCase{"sphere", 1.0f},
                                         RestCase{"capsule", 1.0f}),
                         [](const auto& info) { return std::string(info.param.shape); });

// `amount` is read according to `mode`: as a force, an impulse or a change of speed. The expected
// speed is along X, the direction of the push.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float amount, mass, speedAfterOneStep;
};

class ForceTest : public PhysicsTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, AddForceChangesSpeedOnceInTheNextStep) {
    const ForceCase& c = GetParam();
    Entity& e = Box("Body", Vec3(0, 10, 0), Vec3(1), c.mass);
    Rigidbody& rb = Body(e);
    rb.SetUseGravity(false);
    Steps(1);

    rb.AddForce(Vec3(c.amount, 0, 0), c.mode);
    EXPECT_EQ(rb.velocity(), Vec3(0)) << "nothing happens before the step";
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.speedAfterOneStep, 1e-4f);
    Steps(5);
    EXPECT_NEAR(rb.velocity().x, c.speedAfterOneStep, 1e-4f) << "applied once, not every step";
    // Six steps have run since the push, and the step that applies it already moves the body at
    // the new speed. For the impulse row that is 5 * 6 * 0.02 = 0.6.
    EXPECT_NEAR(Pos(e).x, c.speedAfterOneStep * 6 * kStep, 1e-3f);
}

// A force is multiplied by the step and divided by mass: 10 * 0.02 / 2 = 0.1, and 20000 * 0.02 /
// 50 = 8 for the launch. An impulse is just divided by mass, 10 / 2 = 5, and a velocity change
// ignores mass.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTest,
    testing::Values(ForceCase{"Force", ForceMode::Force, 10, 2, 10 * 0.02f / 2},
                    ForceCase{"HeroLaunch", ForceMode::Force, 20000, 50, 20000 * 0.02f / 50},
                    ForceCase{"Impulse", ForceMode::Impulse, 10, 2, 5},
                    ForceCase{"VelocityChange", ForceMode::VelocityChange, 10, 2, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// Both bodies have mass 1. The two forces of 10 sum to 20 and give 20 * 0.02 = 0.4 along Z, while
// the velocity change on X adds to them without replacing them. K still has gravity switched on,
// so its exact position shows that a kinematic body ignores that too.
TEST_F(PhysicsTest, ForcesOfOneStepAddUpAndKinematicBodiesIgnoreThem) {
    Entity& a = Box("A", Vec3(0, 10, 0));
    Entity& k = Box("K", Vec3(5, 10, 0));
    Body(a).SetUseGravity(false);
    Body(k).SetIsKinematic(true);
    Body(a).AddForce(Vec3(0, 0, 10));
    Body(a).AddForce(Vec3(0, 0, 10));
    Body(a).AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
    Body(k).AddForce(Vec3(0, 0, 1000), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(Body(a).velocity().z, 20 * kStep, 1e-5f);
    EXPECT_NEAR(Body(a).velocity().x, 1, 1e-5f);
    Steps(10);
    EXPECT_EQ(Pos(k), Vec3(5, 10, 0));
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    Entity& falling = Box("Falling", Vec3(0, 100, 0));
    Entity& floating = Box("Floating", Vec3(5, 100, 0));
    Body(floating).SetUseGravity(false);
    Steps(50);
    EXPECT_NEAR(Body(falling).velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(Pos(floating), Vec3(5, 100, 0));

    // One more second passes under the new gravity. The body that floated starts from rest and
    // reaches -1, while the other keeps its -9.81 and adds to it, giving -10.81.
    Body(floating).SetUseGravity(true);
    Physics::SetGravity(Vec3(0, -1, 0));
    Steps(50);
    EXPECT_NEAR(Body(floating).velocity().y, -1.0f, 0.01f);
    EXPECT_NEAR(Body(falling).velocity().y, -10.81f, 0.01f);
}

TEST_F(PhysicsTest, ABodyAsleepWithGravityOffFallsOnceGravityIsBack) {
    // The gun's loaded hero floats with gravity off, long enough to fall asleep.
    Entity& e = Box("Floating", Vec3(0, 10, 0));
    Rigidbody& rb = Body(e);
    rb.SetUseGravity(false);
    Steps(150);
    ASSERT_TRUE(rb.IsSleeping());

    rb.SetUseGravity(true);
    // Turning gravity on has to wake the body by itself, as nothing touches it. The speed must
    // show all five steps of fall, -9.81 * 5 * 0.02 = -0.981, so no step may be lost to waking.
    Steps(5);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_NEAR(rb.velocity().y, -9.81f * 5 * kStep, 1e-3f);
    EXPECT_LT(Pos(e).y, 10.0f);
}

// Each step divides speed by 1 + drag * step, here 1.04: 10 becomes 9.615 after one step and about
// 1.407 after 50. Exponential decay would give about 1.353, which the tolerance of 0.01 rejects.
TEST_F(PhysicsTest, DragDividesSpeedEachStep) {
    Entity& e = Box("Dragged", Vec3(0, 10, 0));
    Rigidbody& rb = Body(e);
    rb.SetUseGravity(false);
    rb.SetDrag(2);
    rb.SetAngularDrag(0);
    rb.SetVelocity(Vec3(10, 0, 0));
    rb.SetAngularVelocity(Vec3(0, 1, 0));
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 10 / (1 + 2 * kStep), 1e-3f);
    Steps(49);
    EXPECT_NEAR(rb.velocity().x, 10 / std::pow(1 + 2 * kStep, 50.0f), 1e-2f);
    EXPECT_NEAR(rb.angularVelocity().y, 1, 1e-4f) << "no angular drag";
}

struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    bool fallsInY;
};

class FreezeTest : public PhysicsTest, public testing::WithParamInterface<FreezeCase> {};

// The velocities and the force are set after the constraints, so they try to move axes that are
// already frozen. Position is compared exactly and at every step, since a body pushed off and then
// pulled back would pass a check made at the end.
TEST_P(FreezeTest, FrozenAxesHoldAgainstForcesSpinAndBlows) {
    const FreezeCase& c = GetParam();
    // The floor top is at -20, far below: 60 steps of free fall take the box down about 7 units,
    // from 5 to roughly -2.
    Ground(-20);
    Entity& held = Box("Held", Vec3(0, 5, 0));
    Rigidbody& rb = Body(held);
    rb.SetConstraints(c.constraints);
    rb.SetVelocity(Vec3(3, 0, 3));
    rb.SetAngularVelocity(Vec3(1, 2, 3));
    rb.AddForce(Vec3(500, 0, -500));
    // A heavy ball flies into it off its centre.
    Entity& ball = Ball("Ball", Vec3(-3, 5.3f, 0.3f), 0.5f, 10);
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity(Vec3(15, 0, 0));
    Quat start = held.transform().rotation();

    for (int i = 0; i < 60; ++i) {
        Steps(1);
        Vec3 p = Pos(held);
        ASSERT_EQ(p.x, 0.0f) << "step " << i;
        ASSERT_EQ(p.z, 0.0f) << "step " << i;
        // A quaternion and its negative stand for the same rotation, hence the absolute value. A
        // result of 1 means no turn at all.
        ASSERT_GT(std::abs(glm::dot(held.transform().rotation(), start)), 1 - 1e-6f)
            << "step " << i;
    }
    EXPECT_EQ(rb.velocity().x, 0.0f);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0));
    if (c.fallsInY)
        EXPECT_LT(Pos(held).y, 0.0f);
    else
        EXPECT_EQ(Pos(held).y, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Constraints, FreezeTest,
                         testing::Values(FreezeCase{"PositionXZAndRotation",
                                                    RigidbodyConstraints::FreezePositionX |
                                                        RigidbodyConstraints::FreezePositionZ |
                                                        RigidbodyConstraints::FreezeRotation,
                                                    true},
                                         FreezeCase{"All", RigidbodyConstraints::FreezeAll, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With three different side lengths, spin about Y and Z would normally feed into X. The frozen
// axis must read exactly zero after each step, and the last check makes sure that the freeze did
// not simply stop the whole body.
TEST_F(PhysicsTest, OneFrozenRotationAxisStaysStillWhileTheOthersSpin) {
    Entity& e = Box("Spinner", Vec3(0, 5, 0), Vec3(1, 2, 3)); // lopsided: spin couples axes
    Rigidbody& rb = Body(e);
    rb.SetUseGravity(false);
    rb.SetConstraints(RigidbodyConstraints::FreezeRotationX);
    rb.SetAngularVelocity(Vec3(0, 5, 3));
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        ASSERT_EQ(rb.angularVelocity().x, 0.0f) << "step " << i;
    }
    EXPECT_GT(glm::length(rb.angularVelocity()), 1.0f) << "still spinning about the free axes";
}

TEST_F(PhysicsTest, UnfreezingLetsTheBodyMoveAgain) {
    // The gun's hero: frozen with gravity off while loaded, then freed and launched.
    Entity& hero = Box("Hero", Vec3(0, 1, 0), Vec3(1), 50);
    Rigidbody& rb = Body(hero);
    rb.SetUseGravity(false);
    rb.SetConstraints(RigidbodyConstraints::FreezeAll);
    Steps(10);
    // Freezing holds a body against the simulation, not against its own transform: the new place
    // must survive the step.
    hero.transform().SetPosition(Vec3(0, 0.5f, 0)); // moved by code while frozen
    Steps(1);
    EXPECT_EQ(Pos(hero), Vec3(0, 0.5f, 0));
    rb.SetUseGravity(true);
    rb.SetConstraints(RigidbodyConstraints::None);
    // With no rotation, forward is +Z, so one step gives 20000 * 0.02 / 50 = 8 along Z. Gravity
    // shows in the same step, as both were released before it.
    rb.AddForce(hero.transform().forward() * 20000.0f);
    Steps(1);
    EXPECT_NEAR(rb.velocity().z, 20000 * kStep / 50, 1e-3f);
    EXPECT_LT(rb.velocity().y, 0);
}

// Setting the transform must wake a sleeping body and leave its velocity alone. In particular, the
// jump itself must not be turned into speed, as it is for a kinematic body.
TEST_F(PhysicsTest, TeleportingAnEntityMovesItsBodyAndKeepsItsVelocity) {
    Ground();
    Entity& e = Box("Jumper", Vec3(0, 1, 0));
    Steps(200);
    ASSERT_TRUE(Body(e).IsSleeping());

    e.transform().SetPosition(Vec3(10, 30, -4));
    Steps(1);
    EXPECT_FALSE(Body(e).IsSleeping());
    EXPECT_NEAR(Pos(e).x, 10, 1e-4f);
    EXPECT_NEAR(Pos(e).z, -4, 1e-4f);
    EXPECT_LT(Pos(e).y, 30);
    EXPECT_GT(Pos(e).y, 29.9f);
    Steps(20);
    float fallSpeed = Body(e).velocity().y;
    e.transform().SetPosition(Vec3(10, 40, -4));
    Steps(1);
    // The fall speed grows by one ordinary step of gravity, 0.1962, despite the ten-unit jump
    // upward in the same step.
    EXPECT_NEAR(Body(e).velocity().y, fallSpeed - 9.81f * kStep, 1e-3f);
    // The query sees the new place at once, before any step.
    e.transform().SetPosition(Vec3(-7, 20, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(-7, 30, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.entity.Get(), &e);
    EXPECT_NEAR(hit.point.y, 20.5f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsEntityAndPushesDynamicOnes) {
    Ground();
    Entity& pusher = Box("Pusher", Vec3(-3, 1, 0), Vec3(1, 1, 3));
    Rigidbody& k = Body(pusher);
    k.SetIsKinematic(true);
    Entity& crate = Box("Crate", Vec3(0, 1, 0));
    Steps(20);
    EXPECT_EQ(Pos(pusher), Vec3(-3, 1, 0)) << "no gravity on a kinematic body";
    // A hundred moves of 0.08 bring the pusher from -3 to 5, with its front face at 5.5. The
    // body's velocity is worked out from the distance moved in a step, 0.08 / 0.02 = 4.
    for (int i = 0; i < 100; ++i) {
        pusher.transform().Translate(Vec3(4 * kStep, 0, 0)); // 4 m/s
        Steps(1);
    }
    EXPECT_NEAR(k.velocity().x, 4, 1e-3f);
    EXPECT_NEAR(Pos(pusher).x, 5, 1e-4f);
    EXPECT_GT(Pos(crate).x, 5.5f) << "shoved ahead of the pusher";

    k.MovePosition(Vec3(-10, 1, 0));
    Steps(1);
    EXPECT_NEAR(Pos(pusher).x, -10, 1e-4f);
    // MovePosition gives a kinematic body a velocity in the same way: from 5 to -10 in one step is
    // -15 / 0.02 = -750.
    EXPECT_NEAR(k.velocity().x, -15 / kStep, 1e-1f);
}

// The request waits for the step, which first places the body at 3 and then moves it on by its own
// velocity: 3 + 1 * 0.02 = 3.02. Unlike on a kinematic body, the move leaves the velocity as it
// was.
TEST_F(PhysicsTest, MovePositionPlacesADynamicBodyInTheNextStep) {
    Entity& e = Box("Mover", Vec3(0, 5, 0));
    Rigidbody& rb = Body(e);
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(1, 0, 0));
    rb.MovePosition(Vec3(3, 5, 0));
    EXPECT_EQ(Pos(e), Vec3(0, 5, 0));
    Steps(1);
    EXPECT_NEAR(Pos(e).x, 3 + kStep, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, SleepingWakingAndNeverSleeping) {
    Ground();
    Entity& sleeper = Box("Sleeper", Vec3(0, 1, 0));
    Entity& insomniac = Box("Insomniac", Vec3(3, 1, 0));
    Body(insomniac).SetNeverSleep(true);
    Steps(250);
    EXPECT_TRUE(Body(sleeper).IsSleeping());
    EXPECT_FALSE(Body(insomniac).IsSleeping());
    // WakeUp takes effect at once, without a step in between.
    Body(sleeper).WakeUp();
    EXPECT_FALSE(Body(sleeper).IsSleeping());
    Body(insomniac).SetNeverSleep(false);
    Steps(250);
    EXPECT_TRUE(Body(insomniac).IsSleeping());
    // A sleeping body wakes when its velocity is set.
    Body(sleeper).SetVelocity(Vec3(0, 3, 0));
    Steps(1);
    EXPECT_GT(Pos(sleeper).y, 1.02f);
}

TEST_F(PhysicsTest, AKinematicBodyLeftAloneSleepsAndAnyMoveWakesIt) {
    // A box rests on a still kinematic slab: both fall asleep. The slab moved from code, or
    // by MovePosition, wakes and carries the box; one that never sleeps keeps it awake.
    Entity& slab = Box("Slab", Vec3(0, 0, 0), Vec3(4, 1, 4));
    Body(slab).SetIsKinematic(true);
    Entity& box = Box("Box", Vec3(0, 1, 0));
    Steps(250);
    EXPECT_TRUE(Body(slab).IsSleeping());
    EXPECT_TRUE(Body(box).IsSleeping());
    // Moves the slab up by 25 * 0.02 = 0.5 in all. The box on top should go from 1 to about 1.5,
    // and the limit of 1.4 leaves room for contact error.
    for (int i = 0; i < 25; ++i) {
        slab.transform().Translate(Vec3(0, 0.02f, 0));
        Steps(1);
    }
    EXPECT_FALSE(Body(slab).IsSleeping());
    EXPECT_GT(Pos(box).y, 1.4f) << "lifted";
    Steps(250);
    ASSERT_TRUE(Body(slab).IsSleeping());
    Body(slab).MovePosition(Pos(slab) + Vec3(0, 0.02f, 0));
    Steps(1);
    EXPECT_FALSE(Body(slab).IsSleeping());
    EXPECT_NEAR(Pos(slab).y, 0.52f, 1e-4f);
    // The box has no such setting of its own. It stays awake because the slab it rests on does.
    Body(slab).SetNeverSleep(true);
    Steps(250);
    EXPECT_FALSE(Body(slab).IsSleeping());
    EXPECT_FALSE(Body(box).IsSleeping());
    // Asleep in the air as a kinematic body, it falls once it is dynamic again.
    Body(slab).SetNeverSleep(false);
    Steps(250);
    ASSERT_TRUE(Body(slab).IsSleeping());
    Body(slab).SetIsKinematic(false);
    // Ten steps of free fall are about 0.22 units, which takes the slab from 0.52 to about 0.30,
    // well under the limit.
    Steps(10);
    EXPECT_LT(Pos(slab).y, 0.45f);
}

// The expected centre is the mean of the collider centres weighted by volume, in the body's frame.
// The boxes have volumes 1 and 8, with centres at (0, 1, 0) and (4, 0, 0), which gives x = 4 * 8 /
// 9 and y = 1 / 9.
TEST_F(PhysicsTest, CentreOfMassComesFromCollidersUntilSet) {
    Entity& e = Make("Body", Vec3(0, 10, 0));
    Rigidbody& rb = e.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    auto& box = e.AddComponent<BoxCollider>();
    box.SetCenter(Vec3(0, 1, 0));
    EXPECT_EQ(rb.centerOfMass(), Vec3(0, 1, 0)) << "counts a collider added a moment ago";
    // A second, seven times larger box pulls the centre toward itself (by volume).
    Entity& child = Make("Big", Vec3(4, 10, 0), &e);
    child.AddComponent<BoxCollider>().SetSize(Vec3(2));
    EXPECT_NEAR(rb.centerOfMass().x, 4 * 8.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(rb.centerOfMass().y, 1 / 9.0f, 1e-4f);
    // The centre is in the entity's unscaled frame.
    e.transform().SetLocalScale(Vec3(2));
    Steps(1);
    EXPECT_NEAR(rb.centerOfMass().y, 2 / 9.0f, 1e-4f);

    rb.SetCenterOfMass(Vec3(0, -3, 0));
    EXPECT_EQ(rb.centerOfMass(), Vec3(0, -3, 0));
    Vec3 before = Pos(e);
    Steps(5);
    EXPECT_NEAR(glm::length(Pos(e) - before), 0, 1e-5f)
        << "moving the centre does not move the entity";
    // Drops the value set by hand and goes back to the one taken from the colliders, scale
    // included.
    rb.ResetCenterOfMass();
    EXPECT_NEAR(rb.centerOfMass().y, 2 / 9.0f, 1e-4f);
}

// The post is 2 high and 0.5 wide and leans by 20 degrees. With its centre of mass in the middle
// it tips over beyond atan(0.25 / 1), about 14 degrees, so the plain one falls. Lowered by 0.9,
// the centre is 0.1 above the base and the limit becomes about 68 degrees, so the other swings
// upright. Centres end near 0.75 when lying and 1.5 when standing.
TEST_F(PhysicsTest, LowCentreOfMassKeepsATiltedPostStanding) {
    Ground();
    auto post = [&](const char* name, float x) -> Entity& {
        // At this height the lowest corner of the tilted post starts about 0.025 above the floor,
        // so it neither overlaps the floor nor drops far.
        Entity& e = Box(name, Vec3(x, 1.55f, 0), Vec3(0.5f, 2, 0.5f));
        e.transform().SetEulerAngles(Vec3(0, 0, 20));
        return e;
    };
    Entity& plain = post("Plain", 0);
    Entity& weighted = post("Weighted", 5);
    Body(weighted).SetCenterOfMass(Vec3(0, -0.9f, 0));
    Steps(300);
    EXPECT_LT(Pos(plain).y, 0.9f) << "topples and lies flat";
    EXPECT_GT(Pos(weighted).y, 1.4f) << "rights itself";
    EXPECT_GT(weighted.transform().up().y, 0.99f);
}

TEST_F(PhysicsTest, ReactivatedBodyRejoinsAtRestWhereItsEntityIs) {
    Entity& e = Box("Pooled", Vec3(0, 10, 0));
    Steps(25);
    // Read while the body is active, as the base for the counts below. Deactivating must lower the
    // count at once, before any step.
    const size_t joined = physics().objectCount();
    e.SetActive(false);
    EXPECT_EQ(physics().objectCount(), joined - 1);
    Vec3 parked = Pos(e);
    Steps(25);
    EXPECT_EQ(Pos(e), parked) << "an inactive body does not fall";

    // Moved while inactive: the body must rejoin here and not where it was parked.
    e.transform().SetPosition(Vec3(2, 50, 0));
    e.SetActive(true);
    EXPECT_EQ(Body(e).velocity(), Vec3(0)) << "velocities reset on reuse";
    Steps(1);
    EXPECT_EQ(physics().objectCount(), joined);
    // Starting from rest, one step falls 9.81 * 0.02 * 0.02, about 0.004. Speed left over from the
    // earlier fall would show as a drop of about 0.1.
    EXPECT_NEAR(Pos(e).y, 50 - 9.81f * kStep * kStep, 1e-4f);
}

// Setters on the body throw and leave the old value in place, which the mass check confirms. NaN
// gets its own case because it is neither zero nor negative.
TEST_F(PhysicsTest, ValuesTheSimulationCannotTakeAreRefused) {
    Entity& e = Box("Body", Vec3(0));
    Rigidbody& rb = Body(e);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    EXPECT_THROW(rb.SetMass(0), ArgumentOutOfRangeError);
    EXPECT_THROW(rb.SetMass(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(rb.SetMass(nan), ArgumentOutOfRangeError);
    EXPECT_THROW(rb.SetDrag(-0.5f), ArgumentOutOfRangeError);
    EXPECT_THROW(rb.SetVelocity(Vec3(nan, 0, 0)), ArgumentOutOfRangeError);
    EXPECT_THROW(rb.AddForce(Vec3(0, inf, 0)), ArgumentOutOfRangeError);
    EXPECT_THROW(rb.MovePosition(Vec3(0, 0, nan)), ArgumentOutOfRangeError);
    EXPECT_THROW(rb.SetCenterOfMass(Vec3(inf)), ArgumentOutOfRangeError);
    EXPECT_EQ(rb.mass(), 1.0f);

    // A position that is not finite is not passed on to the simulation.
    e.transform().SetPosition(Vec3(nan, 0, 0));
    Steps(2);
    EXPECT_TRUE(
        log().Contains("Rigidbody on 'Body' was moved to a position that is not finite; ignored"));
    // A finite position must bring the body back into normal use. The tolerance of 0.05 leaves
    // room for the little it falls in this step.
    e.transform().SetPosition(Vec3(0, 3, 0));
    Steps(1);
    Vec3 p = Pos(e);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 3, 0.05f);
}

} // namespace
