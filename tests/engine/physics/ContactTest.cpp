/*
 * Checks which pairs of colliders report contacts, what the callbacks are told, and how groups,
 * disabling, destruction and pooling change that. ContactProbe components note the collisions and
 * triggers their entity hears, and the tests compare those notes after stepping the world. Movers
 * are thrown with a velocity, left to fall, or walked by code in small moves with a step after
 * each, so that contacts are found along the way. The ContactTest fixture supplies the walking and
 * is shared by the parameterized suites for pair kinds and collision groups.
 */
#include "engine/core/Errors.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace physics_test;
using testing::ElementsAre;

namespace {

class ContactTest : public PhysicsTest {
protected:
    // A kinematic ball that code walks along x.
    Entity& Runner(const Vec3& at) {
        Entity& e = Ball("Runner", at);
        // Kinematic, so neither gravity nor contacts shift it and Walk alone decides where it is.
        Body(e).SetIsKinematic(true);
        return e;
    }
    // Moves `e` along x to `x` in steps of 0.1 per physics step.
    void Walk(Entity& e, float x) {
        // The last move is clamped to what is left, so the walk ends on x instead of swinging
        // around it; from -5 to 0 takes about 50 steps. The tolerance absorbs float rounding. The
        // loop ends only if `e` stays where it is put, so it does not suit a body that the
        // simulation pushes back.
        while (std::abs(Pos(e).x - x) > 1e-3f) {
            float dx = std::clamp(x - Pos(e).x, -0.1f, 0.1f);
            e.transform().Translate(Vec3(dx, 0, 0));
            Steps(1);
        }
    }
};

// Both sides hear an entry, each being told of the other. Staying inside for 50 steps adds
// nothing, and neither does leaving: the count rises only when the runner comes in again.
TEST_F(ContactTest, TriggerFiresOncePerEntryAndAgainAfterReentering) {
    Entity& zone = Box("Zone", Vec3(0), Vec3(2), 0);
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    Entity& runner = Runner(Vec3(-5, 0, 0));
    auto& runnerProbe = runner.AddComponent<ContactProbe>();

    Walk(runner, 0);
    Steps(50); // staying inside
    EXPECT_THAT(zoneProbe.triggers, ElementsAre("Runner"));
    EXPECT_THAT(runnerProbe.triggers, ElementsAre("Zone"));
    Walk(runner, 5);
    EXPECT_EQ(zoneProbe.triggers.size(), 1u);
    Walk(runner, 0);
    EXPECT_EQ(zoneProbe.triggers.size(), 2u);
    EXPECT_EQ(runnerProbe.triggers.size(), 2u);

    // Leaving the simulation and coming back inside counts as an entry too.
    runner.SetActive(false);
    Steps(2);
    runner.SetActive(true);
    Steps(2);
    EXPECT_EQ(zoneProbe.triggers.size(), 3u);
    EXPECT_TRUE(zoneProbe.collisions.empty());
    EXPECT_TRUE(runnerProbe.collisions.empty());
}

// Being a trigger on either side is enough to take the push out of a pair. The crate falls through
// the trigger platform, and the ghost, itself a trigger, falls through the solid ground.
TEST_F(ContactTest, TriggersNeverPushBodies) {
    Ground();
    Entity& platform = Box("Platform", Vec3(0, 3, 0), Vec3(4, 0.5f, 4), 0);
    platform.GetComponent<Collider>()->SetIsTrigger(true);
    auto& platformProbe = platform.AddComponent<ContactProbe>();
    Entity& crate = Box("Crate", Vec3(0, 5, 0));
    // A body whose only collider is a trigger goes through the ground as well.
    Entity& ghost = Ball("Ghost", Vec3(5, 2, 0));
    ghost.GetComponent<Collider>()->SetIsTrigger(true);
    auto& groundProbe = world().activeScene().FindEntity("Ground")->AddComponent<ContactProbe>();

    Steps(150);
    EXPECT_NEAR(Pos(crate).y, 1.0f, 0.03f) << "fell through the trigger onto the ground";
    EXPECT_THAT(platformProbe.triggers, ElementsAre("Crate"));
    EXPECT_LT(Pos(ghost).y, -5.0f);
    // The ground is solid, yet it hears the ghost as a trigger and not as a collision, which
    // leaves the crate as its only collision.
    EXPECT_THAT(groundProbe.triggers, ElementsAre("Ghost"));
    ASSERT_EQ(groundProbe.collisions.size(), 1u);
    EXPECT_EQ(groundProbe.collisions[0].collider->entityName(), "Crate");
}

TEST_F(ContactTest, CollisionReachesColliderAndBodyEntitiesWithTheImpactVelocity) {
    Entity& ground = Ground();
    auto& groundProbe = ground.AddComponent<ContactProbe>();
    Entity& ball = Make("Ball", Vec3(0, 4, 0));
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    auto& ballProbe = ball.AddComponent<ContactProbe>();
    // The collider sits on a child of the body's entity, so the two probes show that one contact
    // reaches both the collider's entity and the body's.
    Entity& shell = Make("Shell", Vec3(0, 4, 0), &ball);
    auto& sphere = shell.AddComponent<SphereCollider>();
    auto& shellProbe = shell.AddComponent<ContactProbe>();

    Steps(100);
    // The ball's centre falls from 4 to 1, where radius 0.5 rests on the ground's top at 0.5. That
    // is 3 m, so v = sqrt(2 * 9.81 * 3), about 7.67 m/s. The 10% tolerance leaves room for the
    // simulation moving in whole steps.
    const float impact = std::sqrt(2 * 9.81f * 3.0f);
    for (ContactProbe* probe : {&ballProbe, &shellProbe}) {
        ASSERT_EQ(probe->collisions.size(), 1u);
        const Collision& c = probe->collisions[0];
        EXPECT_EQ(c.collider.Get(), ground.GetComponent<Collider>());
        EXPECT_FALSE(c.rigidbody) << "the ground has no body";
        EXPECT_EQ(c.thisCollider.Get(), &sphere);
        // The velocity is the other side's minus the hearer's own: 0 - (-7.67) is positive for the
        // ball, and the ground gets the same value with its sign turned.
        EXPECT_NEAR(c.relativeVelocity.y, impact, 0.1f * impact)
            << "the ground seen from the ball comes up";
        EXPECT_NEAR(c.relativeVelocity.x, 0, 1e-3f);
        ASSERT_GE(c.contactCount, 1);
        // The normal points from the other collider towards the hearer, so it is up for the ball
        // and down for the ground.
        EXPECT_GT(c.GetContact(0).normal.y, 0.99f);
        EXPECT_NEAR(c.GetContact(0).point.y, 0.5f, 0.05f);
        // Valid indices run from 0 to contactCount - 1; the first one past them throws.
        EXPECT_THROW(c.GetContact(c.contactCount), IndexOutOfRangeError);
    }
    ASSERT_EQ(groundProbe.collisions.size(), 1u);
    const Collision& g = groundProbe.collisions[0];
    EXPECT_EQ(g.collider.Get(), &sphere);
    EXPECT_EQ(g.rigidbody.Get(), &rb);
    EXPECT_NEAR(g.relativeVelocity.y, -impact, 0.1f * impact);
    EXPECT_LT(g.GetContact(0).normal.y, -0.99f);
    EXPECT_TRUE(shellProbe.triggers.empty());
}

// The two static kinds have no Rigidbody at all; the trigger kinds differ from their solid
// namesakes only in the collider's flag.
enum class Kind { Dynamic, Kinematic, Static, KinematicTrigger, StaticTrigger };

struct PairCase {
    const char* name;
    Kind mover;               // walks into the target along x
    Kind target;              // stands still at the origin
    int collisions, triggers; // what the target hears
};

class PairKindTest : public ContactTest, public testing::WithParamInterface<PairCase> {
protected:
    // Builds a 1 m box of the given kind, hiding the fixture's own Make within this suite. Mass 0
    // leaves out the Rigidbody, so the block below is skipped for the static kinds. Gravity is off
    // to keep a dynamic box in line with its partner.
    Entity& Make(const char* name, Kind kind, const Vec3& at) {
        Entity& e = Box(name, at, Vec3(1),
                        kind == Kind::Static || kind == Kind::StaticTrigger ? 0.0f : 1.0f);
        if (Rigidbody* rb = e.GetComponent<Rigidbody>()) {
            rb->SetUseGravity(false);
            rb->SetIsKinematic(kind != Kind::Dynamic);
        }
        e.GetComponent<Collider>()->SetIsTrigger(kind == Kind::KinematicTrigger ||
                                                 kind == Kind::StaticTrigger);
        return e;
    }
};

// Only the target carries a probe, so the expected counts are what the side being walked into
// hears.
TEST_P(PairKindTest, WhichPairsReportContacts) {
    const PairCase& c = GetParam();
    Entity& target = Make("Target", c.target, Vec3(0));
    auto& probe = target.AddComponent<ContactProbe>();
    Entity& mover = Make("Mover", c.mover, Vec3(-3, 0, 0));
    if (c.mover == Kind::Dynamic) {
        // From x -3 the boxes touch when the mover's centre reaches -1: 2 m at 5 m/s, about 0.4 s.
        Body(mover).SetVelocity(Vec3(5, 0, 0));
        Steps(60);
    } else {
        Walk(mover, 0); // a moved static collider follows its entity as a kinematic one
    }
    EXPECT_EQ(probe.collisions.size(), size_t(c.collisions));
    EXPECT_EQ(probe.triggers.size(), size_t(c.triggers));
}

// Two solid colliders report a collision only if at least one is dynamic. With a trigger on one
// side the pair reports a trigger instead, and then no dynamic body is needed. The last row has no
// Rigidbody on either side: moving the mover is what makes the pair count.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PairKindTest,
    testing::Values(PairCase{"DynamicDynamic", Kind::Dynamic, Kind::Dynamic, 1, 0},
                    PairCase{"DynamicKinematic", Kind::Dynamic, Kind::Kinematic, 1, 0},
                    PairCase{"DynamicStatic", Kind::Dynamic, Kind::Static, 1, 0},
                    PairCase{"KinematicDynamic", Kind::Kinematic, Kind::Dynamic, 1, 0},
                    PairCase{"KinematicKinematic", Kind::Kinematic, Kind::Kinematic, 0, 0},
                    PairCase{"KinematicStatic", Kind::Kinematic, Kind::Static, 0, 0},
                    PairCase{"KinematicTriggerStatic", Kind::KinematicTrigger, Kind::Static, 0, 1},
                    PairCase{"KinematicTriggerKinematic", Kind::KinematicTrigger, Kind::Kinematic,
                             0, 1},
                    PairCase{"KinematicStaticTrigger", Kind::Kinematic, Kind::StaticTrigger, 0, 1},
                    PairCase{"DynamicStaticTrigger", Kind::Dynamic, Kind::StaticTrigger, 0, 1},
                    PairCase{"MovedStaticStaticTrigger", Kind::Static, Kind::StaticTrigger, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The collision groups of both bodies, how the mover travels, and whether the two are expected to
// touch.
struct GroupCase {
    const char* name;
    int mover, target;
    bool kinematicMover;
    bool meet;
};

class CollisionGroupTest : public ContactTest, public testing::WithParamInterface<GroupCase> {};

// A body sent through another: one group above 0 on both sides lets it pass untouched.
TEST_P(CollisionGroupTest, BodiesOfOneGroupPassThroughEachOther) {
    const GroupCase& c = GetParam();
    // Dynamic and without gravity, so the target shifts only if something pushes it. Its position
    // therefore shows whether the pair was really solved, beyond what the probe heard.
    Entity& target = Box("Target", Vec3(0));
    Body(target).SetUseGravity(false);
    Body(target).SetCollisionGroup(c.target);
    auto& probe = target.AddComponent<ContactProbe>();
    Entity& mover = Box("Mover", Vec3(-3, 0, 0));
    Body(mover).SetUseGravity(false);
    Body(mover).SetCollisionGroup(c.mover);
    if (c.kinematicMover) {
        Body(mover).SetIsKinematic(true);
        // Walks from -3 to 3, right through the target's place and out on the other side.
        Walk(mover, 3);
    } else {
        Body(mover).SetVelocity(Vec3(5, 0, 0));
        Steps(60);
    }
    EXPECT_EQ(probe.collisions.size(), c.meet ? 1u : 0u);
    if (c.meet)
        EXPECT_GT(Pos(target).x, 0.1f); // pushed
    else
        EXPECT_NEAR(Pos(target).x, 0.0f, 1e-4f);
}

// Group 0 means no group, so two bodies at 0 still meet. A single grouped side or two different
// groups meet as well; only equal numbers above 0 pass, whether the mover is dynamic or kinematic.
INSTANTIATE_TEST_SUITE_P(Groups, CollisionGroupTest,
                         testing::Values(GroupCase{"NoGroups", 0, 0, false, true},
                                         GroupCase{"OneSideGrouped", 1, 0, false, true},
                                         GroupCase{"OtherGroups", 1, 2, false, true},
                                         GroupCase{"SameGroup", 3, 3, false, false},
                                         GroupCase{"SameGroupKinematicMover", 3, 3, true, false},
                                         GroupCase{"OtherGroupKinematicMover", 3, 4, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ChangingGroupsWhileOverlappingTakesEffectAtOnce) {
    // Two bodies of one group overlap untouched; out of the group they are pushed apart, and
    // back in it a third body walks through them both.
    Entity& a = Box("A", Vec3(0));
    // Two 1 m boxes 0.5 m apart overlap by half their width, so without the shared group they
    // would be pushed apart at once.
    Entity& b = Box("B", Vec3(0.5f, 0, 0));
    for (Entity* e : {&a, &b}) {
        Body(*e).SetUseGravity(false);
        Body(*e).SetCollisionGroup(7);
    }
    auto& probe = a.AddComponent<ContactProbe>();
    Steps(10);
    EXPECT_TRUE(probe.collisions.empty());
    EXPECT_NEAR(Pos(b).x - Pos(a).x, 0.5f, 1e-4f);
    // The boxes still overlap at this point, so the change has to take hold of a pair that never
    // parted. Their centres end more than 0.9 m apart, close to the 1 m at which the faces just
    // touch.
    Body(b).SetCollisionGroup(0);
    Steps(10);
    EXPECT_EQ(probe.collisions.size(), 1u);
    EXPECT_GT(Pos(b).x - Pos(a).x, 0.9f);
    EXPECT_THROW(Body(b).SetCollisionGroup(-1), ArgumentOutOfRangeError);
    // The refused value leaves the earlier group in place.
    EXPECT_EQ(Body(b).collisionGroup(), 0);
}

// The overlap alone is not enough, even with a trigger: as long as neither collider has a body or
// moves, the pair is not even tracked. The MovedStaticStaticTrigger case above shows the same kind
// of pair reporting once one of them moves.
TEST_F(ContactTest, UnmovedStaticCollidersNeverMeet) {
    Entity& a = Box("A", Vec3(0), Vec3(2), 0);
    Entity& b = Box("B", Vec3(0.5f, 0, 0), Vec3(2), 0);
    b.GetComponent<Collider>()->SetIsTrigger(true);
    auto& pa = a.AddComponent<ContactProbe>();
    auto& pb = b.AddComponent<ContactProbe>();
    Steps(10);
    EXPECT_TRUE(pa.triggers.empty());
    EXPECT_TRUE(pb.triggers.empty());
    EXPECT_EQ(physics().touchingPairs(), 0u);
}

TEST_F(ContactTest, OneEntitysCollidersNeverMeetEachOther) {
    // A moved static entity (kinematic from then on) and a body, each with a solid collider and
    // an overlapping trigger: neither hears itself.
    Entity& gate = Box("Gate", Vec3(0), Vec3(2), 0);
    gate.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& gateProbe = gate.AddComponent<ContactProbe>();
    // Placed 10 m from the gate, so any contact it heard could only come from its own colliders.
    Entity& hero = Box("Hero", Vec3(10, 0, 0));
    Body(hero).SetUseGravity(false);
    hero.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& heroProbe = hero.AddComponent<ContactProbe>();
    // Moving the gate makes it kinematic. Without that its colliders would be silent merely for
    // being static, and the test would prove nothing about one entity's own pair.
    for (int i = 0; i < 20; ++i) {
        gate.transform().Translate(Vec3(0, 0, 0.1f));
        Steps(1);
    }
    EXPECT_TRUE(gateProbe.triggers.empty());
    EXPECT_TRUE(heroProbe.triggers.empty());
    EXPECT_EQ(physics().touchingPairs(), 0u);
}

TEST_F(ContactTest, DisabledCollidersAndInactiveEntitiesTakeNoPart) {
    Entity& ground = Ground();
    auto& probe = ground.AddComponent<ContactProbe>();
    Entity& zone = Box("Zone", Vec3(3, 0, 0), Vec3(2), 0);
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    Entity& crate = Box("Crate", Vec3(0, 3, 0));
    // Lets everything join the simulation first, so the lines below take colliders out of it
    // instead of keeping them from entering.
    Steps(1);
    ground.GetComponent<Collider>()->SetEnabled(false);
    zone.SetActive(false);
    // Stands where the inactive zone is, so the zone would hear it if it still took part.
    Runner(Vec3(3, 0, 0));
    Steps(100);
    EXPECT_LT(Pos(crate).y, -5) << "fell through the disabled ground";
    EXPECT_TRUE(probe.collisions.empty());
    EXPECT_TRUE(zoneProbe.triggers.empty());

    EXPECT_FALSE(Physics::Raycast(Vec3(-10, 10, 0), Vec3(0, -1, 0))) << "nor in casts";
}

TEST_F(ContactTest, CallbacksMayDestroyAnythingInvolved) {
    Entity& ground = Ground();
    auto& groundProbe = ground.AddComponent<ContactProbe>();
    // The ground destroys every body that lands on it at once, and itself at the end of the
    // frame; each ball destroys itself and the ground too. Whichever side of a pair hears the
    // contact first, the other side's event finds its collider gone.
    Ref<Entity> groundRef(ground);
    // A Ref tests false once its entity is gone, so callbacks that run after the ground's end skip
    // it. The body is checked as well, because the other side may have none left.
    groundProbe.onCollision = [&](const Collision& c) {
        if (c.rigidbody) world().DestroyImmediate(c.rigidbody->entity());
        if (groundRef) world().Destroy(*groundRef);
    };
    std::vector<Ref<Entity>> balls;
    for (int i = 0; i < 4; ++i) {
        Entity& b = Ball("Ball" + std::to_string(i), Vec3(float(i) * 2, 2, 0));
        auto& p = b.AddComponent<ContactProbe>();
        // `self` is a copy kept inside the callback, since `b` ends with each pass of the loop.
        // The other captures refer to locals that last until the end of the test.
        p.onCollision = [&, self = Ref<Entity>(b)](const Collision&) {
            if (self) world().DestroyImmediate(*self);
            if (groundRef) world().Destroy(*groundRef);
        };
        balls.emplace_back(b);
    }
    // A trigger that hands its visitor back to a pool (deactivates it) and destroys itself.
    Entity& zone = Box("Zone", Vec3(20, 0, 0), Vec3(2), 0);
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    zoneProbe.onTrigger = [&](Collider& other) {
        other.entity().SetActive(false);
        world().DestroyImmediate(zone);
    };
    Entity& visitor = Runner(Vec3(17, 0, 0));

    // The zone deactivates the visitor on the way, but Walk moves the transform and reads it back,
    // so it still reaches x 20 and ends.
    Walk(visitor, 20);
    Steps(60);
    for (auto& b : balls)
        EXPECT_FALSE(b);
    EXPECT_FALSE(visitor.activeSelf());
    EXPECT_EQ(world().activeScene().FindEntity("Ground"), nullptr);
    EXPECT_EQ(world().activeScene().FindEntity("Zone"), nullptr);
    // Balls, ground and zone are destroyed and the visitor is inactive, so nothing may be left
    // behind in the simulation.
    EXPECT_EQ(physics().objectCount(), 0u);
    EXPECT_TRUE(log().Texts(LogLevel::Error).empty());
}

// Throws from its contact callback, to show what one failing component does to the others.
class Thrower : public Component {
public:
    void OnCollisionEnter(const Collision&) override {
        throw NullReferenceError("The target reference is missing");
    }
};

TEST_F(ContactTest, AFailingCallbackStopsOnlyItself) {
    Ground();
    Entity& ball = Ball("Ball", Vec3(0, 2, 0));
    // Added before the probe, so the exception comes first and the probe hears the contact only if
    // the failure is contained.
    ball.AddComponent<Thrower>();
    auto& probe = ball.AddComponent<ContactProbe>();
    Steps(60);
    EXPECT_EQ(probe.collisions.size(), 1u) << "the next component still hears the contact";
    // One contact gives one report, and the ball still comes to rest on the ground, so the step
    // itself was not cut short.
    EXPECT_EQ(log().Count("NullReferenceError: The target reference is missing"), 1u);
    EXPECT_NEAR(Pos(ball).y, 1.0f, 0.03f);
}

TEST_F(ContactTest, PooledObjectsComeAndGoWithoutPilingUp) {
    Ground();
    Entity& zone = Box("Zone", Vec3(0, 1, 0), Vec3(2), 0);
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    // A bullet-like object (kinematic body, trigger) and a falling crate, reused over and over.
    Entity& bullet = Runner(Vec3(0, 1, 0));
    bullet.GetComponent<Collider>()->SetIsTrigger(true);
    Entity& crate = Box("Crate", Vec3(5, 3, 0));
    // Everything has joined by now, and the bullet, which starts inside the zone, has made its
    // first entry. The counts taken next are the level every round must return to.
    Steps(5);
    const size_t objects = physics().objectCount();
    const size_t bodies = physics().bodyCount();
    for (int i = 0; i < 200; ++i) {
        bullet.SetActive(false);
        crate.SetActive(false);
        // A step with both switched off lets the bullet's overlap with the zone end, so its return
        // counts as a new entry.
        Steps(1);
        bullet.transform().SetPosition(Vec3(0, 1, 0));
        crate.transform().SetPosition(Vec3(5, 3, 0));
        bullet.SetActive(true);
        crate.SetActive(true);
        Steps(3);
        // ASSERT stops at the first round that leaves something behind, which tells a slow pile-up
        // from a single slip at the start.
        ASSERT_EQ(physics().objectCount(), objects) << "round " << i;
        ASSERT_EQ(physics().bodyCount(), bodies) << "round " << i;
    }
    // The entry during set-up plus 200 reuses makes 201. Bullet and zone are both triggers, so two
    // triggers do report each other; the crate at x 5 stays outside the zone, which spans -1 to 1.
    EXPECT_EQ(zoneProbe.triggers.size(), 201u) << "one entry per reuse";
}

} // namespace
