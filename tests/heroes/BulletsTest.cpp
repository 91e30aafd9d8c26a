/*
 * Checks bullets from the pool that hands them out, through the ways of launching them, to their
 * return. A pool keeps inactive bullets in a queue under a spawner; PutOff() activates the front
 * one and PutIn() puts it back at the end. Launching at an enemy starts a tweened chase, launching
 * at a plain entity moves the bullet a share of the way each frame, and launching at a point makes
 * it jump there. A hit raises OnHit, and after a delay of about half a second the bullet goes back
 * to its pool and OnHitComplete follows, unless a Restart event returns it sooner.
 */
#include "engine/core/Entity.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"
#include "heroes/BulletPooing_SO.h"
#include "heroes/CannonBullet.h"
#include "heroes/RotatingBullet.h"
#include "heroes/SpawnBulletsOnAwake.h"
#include "tests/heroes/HeroTestKit.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace heroes_test;
using My::Gameplay::Gun::Bullet::BulletBase;
using My::Gameplay::Gun::Bullet::CannonBullet;
using My::Gameplay::Gun::Bullet::ChasingBullet;
using My::Gameplay::Gun::Bullet::RotatingBullet;
using My::Scriptables::Event::GlobalEvent;
using My::Scriptables::Pooling::BulletPooing_SO;

namespace {

class Bullets : public testing_support::HeadlessTest {
protected:
    Entity* spawner = nullptr;
    void SetUp() override {
        LoadBulletAssets(world().assets());
        spawner = &world().CreateEntity("Spawner");
    }
    BulletPooing_SO& Pool(const char* name = "CannonShots") {
        return world().assets().Get<BulletPooing_SO>(name);
    }
    Material* Mat(const char* name) { return world().assets().Find<Material>(name); }
    // Fills an empty pool with three, so the first call leaves two queued and does not trigger the
    // pool's own growth. The cast requires that the pool's template carries a ChasingBullet or a
    // type derived from it.
    ChasingBullet& Take(const char* pool = "CannonShots", Vec3 at = {0, 0, 0}) {
        BulletPooing_SO& p = Pool(pool);
        if (p.queued() == 0) p.Spawn(3, spawner);
        return static_cast<ChasingBullet&>(p.PutOff(at, IdentityQuat()));
    }
};

// --- the pool -------------------------------------------------------------------------------

struct RefillCase {
    // The pool looks at its size before it hands a bullet out. With 1 filled it grows to 6 and
    // gives one away, leaving 5 queued and 6 children; with 2 filled it does not grow, leaving 1
    // queued and 2 children.
    int filled;
    size_t queuedAfter;
    size_t childrenAfter;
};

class PoolRefill : public Bullets, public testing::WithParamInterface<RefillCase> {};

TEST_P(PoolRefill, GrowsByFiveOnlyWhenDownToOne) {
    const auto& c = GetParam();
    BulletPooing_SO& pool = Pool();
    if (c.filled > 0) pool.Spawn(c.filled, spawner);
    BulletBase& b = pool.PutOff({1, 2, 3}, QuatFromEuler({0, 90, 0}));
    EXPECT_TRUE(b.entity().activeSelf());
    EXPECT_EQ(pool.queued(), c.queuedAfter);
    EXPECT_EQ(spawner->childCount(), c.childrenAfter);
    // A bullet in use keeps its place under the spawner; being handed out changes its active state
    // and pose, not its parent.
    EXPECT_EQ(b.entity().parent(), spawner);
    EXPECT_NEAR(glm::distance(b.transform().position(), Vec3(1, 2, 3)), 0, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Fills, PoolRefill,
                         testing::Values(RefillCase{1, 5, 6}, RefillCase{2, 1, 2},
                                         RefillCase{30, 29, 30}));

TEST_F(Bullets, SpawnedBulletsWaitInactiveUnderTheSpawner) {
    Pool().Spawn(4, spawner);
    EXPECT_EQ(Pool().queued(), 4u);
    for (Entity* child : spawner->children())
        EXPECT_FALSE(child->activeSelf());
}

// Blue is the colour the bullet has without being recoloured, so a null material means "leave as
// is" and not "clear".
TEST_F(Bullets, PutOffWithAMaterialRecoloursAndWithoutOneLeavesIt) {
    Pool().Spawn(3, spawner);
    auto& a = static_cast<ChasingBullet&>(Pool().PutOff({}, {}, Mat("Red")));
    auto& b = static_cast<ChasingBullet&>(Pool().PutOff({}, {}, nullptr));
    EXPECT_EQ(a.meshRenderer->sharedMaterial(), Mat("Red"));
    EXPECT_EQ(b.meshRenderer->sharedMaterial(), Mat("Blue"));
}

// With bullets 1, 2, 3 the queue becomes 2, 3 after the first PutOff and 2, 3, 1 after PutIn. Two
// more calls take 2 and 3, and the last one meets bullet 1 ahead of the five new ones.
TEST_F(Bullets, PutInDeactivatesAndQueuesAtTheBack) {
    Pool().Spawn(3, spawner);
    BulletBase& first = Pool().PutOff({}, {});
    Pool().PutIn(first);
    EXPECT_FALSE(first.entity().activeSelf());
    Pool().PutOff({}, {});
    Pool().PutOff({}, {});
    // down to one: five more are made, and the returned one is still behind the other
    EXPECT_EQ(&Pool().PutOff({}, {}), &first);
}

TEST_F(Bullets, TheSpawnerFillsBeforeTheFirstFrameAndClearsWhenDisabled) {
    auto e = headless.Spawn("ShotSpawner", R"({ "name": "ShotSpawner", "components": [
        { "type": "SpawnBulletsOnAwake", "bulletPooling_SO": "@CannonShots", "quantity": 7 } ] })");
    Step();
    EXPECT_EQ(Pool().queued(), 7u);
    EXPECT_EQ(e->childCount(), 7u);
    // Disabling the spawner empties the queue but destroys nothing. The pool is an asset separate
    // from the spawner, so without this it would go on handing out bullets that sit under a
    // disabled parent.
    e->SetActive(false);
    EXPECT_EQ(Pool().queued(), 0u);
    EXPECT_EQ(e->childCount(), 7u) << "the bullets stay with their level";
}

// Spawn() must name both the template and the pool in its error, and the instance it had begun
// must be gone from the spawner by the time the error is caught.
TEST_F(Bullets, AnEntityWithoutABulletIsRefusedByName) {
    world().assets().LoadTexts(
        {{"Junk", R"({ "name": "Junk" })"},
         {"JunkShots", R"({ "type": "BulletPooing_SO", "bulletTemplate": "$Junk" })"}});
    try {
        Pool("JunkShots").Spawn(1, spawner);
        FAIL() << "no error";
    } catch (const InvalidOperationError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Junk"));
        EXPECT_THAT(e.what(), testing::HasSubstr("JunkShots"));
    }
    EXPECT_EQ(spawner->childCount(), 0u) << "nothing half-made stays";
}

// --- the launch forms -------------------------------------------------------------------------

TEST_F(Bullets, TheParameterlessLaunchIsNotImplementedAndNamesTheEntity) {
    for (const char* pool : {"CannonShots", "SpinShots"}) {
        ChasingBullet& b = Take(pool);
        // Renaming after the bullet was taken shows that the message uses the entity's current
        // name and not the template's.
        b.entity().SetName("Shot 7");
        try {
            b.Launch();
            FAIL() << pool;
        } catch (const NotImplementedError& e) {
            // The whole text is compared, spelling included, so a change to the message has to be
            // made here as well.
            EXPECT_STREQ(e.what(), "Shot 7 Lauch()");
        }
        // A failed launch does not send the bullet back; it is still out and belongs to the
        // caller.
        EXPECT_TRUE(b.entity().activeSelf());
    }
}

TEST_F(Bullets, ACannonBulletChasesAStandingEnemyOnAnArcAndHitsItOnce) {
    TestEnemy enemy = MakeEnemy(world(), "Grunt", {0, 0, 8});
    ChasingBullet& b = Take();
    int onHit = 0, onHitComplete = 0;
    // Listeners go on before Launch(), because a chase that starts at its target raises OnHit
    // inside that call, as the Arrival cases show.
    b.OnHit.listeners.Add([&] { ++onHit; });
    b.OnHitComplete.listeners.Add([&] { ++onHitComplete; });
    b.Launch(*enemy.enemy);

    float highest = 0;
    double hitAt = -1;
    // Ends at the first hit, or after 240 frames so that a miss fails the assertion below and does
    // not hang.
    for (int frame = 0; frame < 240 && hitAt < 0; ++frame) {
        Step();
        highest = std::max(highest, b.transform().position().y);
        if (onHit > 0) hitAt = headless.now();
    }
    ASSERT_GT(hitAt, 0) << "never hit";
    EXPECT_GT(highest, 1.5f) << "rises toward half the distance";
    EXPECT_LT(b.transform().position().y, highest) << "comes down as it closes in";
    EXPECT_THAT(enemy.health->hits, testing::ElementsAre(30.0f));
    EXPECT_TRUE(b.entity().activeSelf()) << "still out during the return delay";
    EXPECT_EQ(onHitComplete, 0);

    // The two waits bracket the return delay: still out 0.45 seconds after the hit, back in the
    // pool by 0.55.
    StepSeconds(0.45);
    EXPECT_TRUE(b.entity().activeSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(b.entity().activeSelf());
    EXPECT_EQ(onHitComplete, 1);
    EXPECT_FALSE(Tweens::IsTweening(b.transform()));
    EXPECT_EQ(onHit, 1);
    EXPECT_EQ(enemy.health->hits.size(), 1u);
}

// The enemies stand 0.6 apart, so the bullet touches the second while waiting to return from the
// first hit. Each touch deals damage, but a second return must not be started, or the same bullet
// would sit in the queue twice.
TEST_F(Bullets, TwoEnemiesTouchedInTheReturnWindowBothTakeDamageAndTheBulletReturnsOnce) {
    TestEnemy first = MakeEnemy(world(), "First", {0, 0, 6});
    TestEnemy second = MakeEnemy(world(), "Second", {0.6f, 0, 6});
    ChasingBullet& b = Take();
    const size_t queuedBefore = Pool().queued();
    b.Launch(*first.enemy);
    StepSeconds(2.0);
    EXPECT_EQ(first.health->hits.size(), 1u);
    EXPECT_EQ(second.health->hits.size(), 1u);
    EXPECT_FALSE(b.entity().activeSelf());
    EXPECT_EQ(Pool().queued(), queuedBefore + 1);
    // the queue holds it once: handing out everything meets it once
    int seen = 0;
    // The size is read once, up front: the third PutOff finds one bullet left and makes five more,
    // so a loop that ran until the queue was empty would not end.
    for (size_t n = Pool().queued(); n > 0; --n)
        if (&Pool().PutOff({}, {}) == &b) ++seen;
    EXPECT_EQ(seen, 1);
}

// The gate stands between bullet and enemy and has a collider but no health. Since the loop stops
// at the first OnHit and the enemy has its damage by then, that event cannot have come from the
// gate.
TEST_F(Bullets, AColliderWithoutEnemyHealthIsIgnored) {
    Entity& gate = world().CreateEntity("Gate");
    gate.transform().SetPosition({0, 0, 3});
    gate.AddComponent<SphereCollider>().SetRadius(1.0f);
    TestEnemy enemy = MakeEnemy(world(), "Grunt", {0, 0, 8});
    ChasingBullet& b = Take();
    int onHit = 0;
    b.OnHit.listeners.Add([&] { ++onHit; });
    b.Launch(*enemy.enemy);
    for (int i = 0; i < 240 && onHit == 0; ++i)
        Step();
    EXPECT_EQ(onHit, 1) << "flew through the gate on to the enemy";
    EXPECT_EQ(enemy.health->hits.size(), 1u);
}

struct ArrivalCase {
    const char* pool;
    bool returns;
};

class Arrival : public Bullets, public testing::WithParamInterface<ArrivalCase> {};

// The dummy is given no collider or health here, so this is about reaching the target and not
// about touching it. A cannon shot treats arrival as a hit, already inside Launch(), and returns;
// a spinning shot raises nothing and is still out after 0.6 seconds.
TEST_P(Arrival, AChaseThatStartsAtTheEnemysPositionEndsAtOnce) {
    const auto& c = GetParam();
    Entity& e = world().CreateEntity("Dummy");
    e.transform().SetPosition({2, 0, 2});
    auto& enemy = e.AddComponent<My::Characters::Enemy::Enemy>();
    ChasingBullet& b = Take(c.pool, {2, 0, 2});
    int onHit = 0;
    b.OnHit.listeners.Add([&] { ++onHit; });
    b.Launch(enemy);
    EXPECT_EQ(onHit, c.returns ? 1 : 0);
    StepSeconds(0.6);
    EXPECT_EQ(b.entity().activeSelf(), !c.returns);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Arrival,
                         testing::Values(ArrivalCase{"CannonShots", true},
                                         ArrivalCase{"SpinShots", false}));

// What a hit does to each kind: a cannon shot drops its target and keeps its rotation, a spinning
// shot keeps its target and is set back to no rotation.
struct HitCase {
    const char* pool;
    bool keepsTarget;
    bool straightens;
};

class Hit : public Bullets, public testing::WithParamInterface<HitCase> {};

TEST_P(Hit, AHitDamagesAndStartsTheReturn) {
    const auto& c = GetParam();
    TestEnemy enemy = MakeEnemy(world(), "Grunt", {0, 0, 20});
    Entity& mark = world().CreateEntity("Mark");
    mark.transform().SetPosition({5, 0, 5});
    ChasingBullet& b = Take(c.pool);
    // A turn of 45 degrees gives a dot product of about 0.92 with identity, clearly below the
    // 0.9999 limit. The mark lies in that same direction, so facing it does not blur the result.
    b.transform().SetRotation(QuatFromEuler({0, 45, 0}));
    b.Launch(mark);
    // Called directly with the collider of an enemy that is not the target: damage goes to whoever
    // was touched, and neither physics nor flight time plays a part.
    b.OnTriggerEnter(*enemy.entity->GetComponent<Collider>());
    EXPECT_EQ(enemy.health->hits.size(), 1u);
    EXPECT_EQ(enemy.health->hits[0], b.damage);
    EXPECT_EQ(static_cast<bool>(b.target), c.keepsTarget);
    const float turn = std::abs(glm::dot(b.transform().rotation(), IdentityQuat()));
    EXPECT_EQ(turn > 0.9999f, c.straightens);
    StepSeconds(0.55);
    EXPECT_FALSE(b.entity().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Hit,
                         testing::Values(HitCase{"CannonShots", false, false},
                                         HitCase{"SpinShots", true, true}));

// The offsets 6 and 8 give a distance of 10, which the bullet uses as the height of its goal.
TEST_F(Bullets, HomingMovesAShareOfTheWayEachFrameWithTheDistanceAsHeight) {
    Entity& mark = world().CreateEntity("Mark");
    mark.transform().SetPosition({6, 0, 8});
    ChasingBullet& b = Take();
    // Duration works as a rate here: it is multiplied by the frame time, so 2 gives 2/60 per frame
    // and a larger value moves the bullet faster.
    b.duration = 2.0f;
    b.Launch(mark);
    EXPECT_EQ(b.target.Get(), &mark);
    Step(1, 1.0f / 60.0f);
    // goal (6, 10, 0) from the origin, a share of 2/60
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 0.2f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f) << "keeps its own z";
    // Facing is measured from the position after the move, so the bullet turns once it has moved
    // and looks at the mark itself, not at the raised goal.
    const Vec3 facing = b.transform().forward();
    EXPECT_GT(glm::dot(facing, glm::normalize(Vec3(6, 0, 8) - p)), 0.999f);
}

// With the time scale at 0 the share of the way is 0 too, so the position can be compared exactly.
TEST_F(Bullets, HomingFollowsGameTime) {
    Entity& mark = world().CreateEntity("Mark");
    mark.transform().SetPosition({6, 0, 8});
    ChasingBullet& b = Take();
    b.duration = 2.0f;
    b.Launch(mark);
    world().time().timeScale = 0;
    Step(5);
    EXPECT_EQ(b.transform().position(), Vec3(0, 0, 0));
}

// The jump is still in the air at 0.15 seconds and has landed by 0.35. Landing counts as a hit,
// with no enemy involved, and starts the usual delayed return.
TEST_F(Bullets, LaunchAtAPointJumpsThereAndReturns) {
    ChasingBullet& b = Take();
    int onHit = 0;
    b.OnHit.listeners.Add([&] { ++onHit; });
    b.Launch(Vec3(4, 0, 0));
    StepSeconds(0.15);
    EXPECT_GT(b.transform().position().y, 1.0f) << "mid-jump";
    EXPECT_EQ(onHit, 0);
    StepSeconds(0.2);
    EXPECT_EQ(onHit, 1);
    EXPECT_NEAR(b.transform().position().x, 4.0f, 1e-4f);
    StepSeconds(0.55);
    EXPECT_FALSE(b.entity().activeSelf());
}

// The target is 50 away so that the bullet is still chasing when the event arrives. The queue has
// to go from 2 to 3; if pooled bullets answered the event as well, it would reach 5.
TEST_F(Bullets, ARestartReturnsFlyingBulletsAtOnceAndLeavesPooledOnesQueuedOnce) {
    TestEnemy enemy = MakeEnemy(world(), "Far", {0, 0, 50});
    Pool().Spawn(3, spawner);
    ChasingBullet& flying = static_cast<ChasingBullet&>(Pool().PutOff({}, {}));
    flying.Launch(*enemy.enemy);
    Step(5);
    ASSERT_TRUE(Tweens::IsTweening(flying.transform()));
    EXPECT_EQ(Pool().queued(), 2u);

    world().assets().Get<GlobalEvent>("Restart").Invoke();
    EXPECT_FALSE(flying.entity().activeSelf());
    EXPECT_FALSE(Tweens::IsTweening(flying.transform()));
    EXPECT_EQ(Pool().queued(), 3u) << "the two pooled ones were not queued again";
    const Vec3 where = flying.transform().position();
    Step(30);
    EXPECT_EQ(flying.transform().position(), where) << "the chase ended with the entity";
    EXPECT_TRUE(enemy.health->hits.empty());
}

// The restart comes between the hit and the delayed return. One second is longer than that delay,
// so a return left pending would show up as a fourth queued bullet and a call to OnHitComplete.
TEST_F(Bullets, ARestartDuringTheReturnDelayReturnsOnce) {
    TestEnemy enemy = MakeEnemy(world(), "Near", {0, 0, 3});
    Pool().Spawn(3, spawner);
    ChasingBullet& b = static_cast<ChasingBullet&>(Pool().PutOff({}, {}));
    int completed = 0;
    b.OnHitComplete.listeners.Add([&] { ++completed; });
    b.Launch(*enemy.enemy);
    for (int i = 0; i < 120 && enemy.health->hits.empty(); ++i)
        Step();
    ASSERT_EQ(enemy.health->hits.size(), 1u);
    world().assets().Get<GlobalEvent>("Restart").Invoke();
    EXPECT_EQ(Pool().queued(), 3u);
    StepSeconds(1.0);
    EXPECT_EQ(Pool().queued(), 3u);
    EXPECT_EQ(completed, 0) << "the pending return ended with the entity";
}

} // namespace
