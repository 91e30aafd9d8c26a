/*
 * Flies pooled enemy bullets through the headless arena and checks where and when they land, which
 * gate colliders they damage on the way and how they get back to their pool. Each test spawns the
 * arena first, because that loads and fills the pools, then takes a bullet out, launches it and
 * steps the clock in fixed frames. The pool's queue length, the bullet's active flag and the
 * restart event's listener count together show whether a bullet is in play or put away.
 */
#include "tests/enemies/EnemiesFixture.h"

#include "enemies/EnemyBullet.h"
#include "enemies/GateHealth.h"
#include "engine/tween/Tweens.h"
#include "framework/GlobalEvent.h"

#include <gmock/gmock.h>

using namespace enemies_test;
using engine::Vec3;
using My::Characters::Enemy::EnemyBullet;
using My::Characters::Enemy::GateHealth;
using My::Scriptables::Event::GlobalEvent;

namespace {

class EnemyBulletTest : public EnemiesTest {
protected:
    // Needs a filled pool, so call it after SpawnArena. The pool hands out a more general bullet
    // type; the pointer cast gives null for another kind, and the throw then fails the test before
    // anything uses it.
    EnemyBullet& Take(const Vec3& at) {
        auto& b = Bullets().PutOff(at, engine::IdentityQuat());
        auto* bullet = dynamic_cast<EnemyBullet*>(&b);
        if (!bullet) throw std::runtime_error("not an enemy bullet");
        return *bullet;
    }
    GlobalEvent& Restart() { return Asset<GlobalEvent>("OnRestart"); }
    size_t RestartListeners() { return Restart().InnerEvent()->listeners.Count(); }
    GateHealth& Gate(const std::string& name = "Gate") { return Get<GateHealth>(name); }
};

TEST_F(EnemyBulletTest, LandsWhereTheTargetStoodAtLaunchAndGoesBackLater) {
    SpawnArena();
    engine::Entity& mark = headless.CreateEntity("Mark");
    mark.transform().SetPosition(Vec3(0, 0, 5));
    EnemyBullet& bullet = Take(Vec3(0, 1, 0));
    int hits = 0, completes = 0;
    double landedAt = -1, completedAt = -1;
    bullet.OnHit.listeners.Add([&] {
        ++hits;
        landedAt = Now();
    });
    bullet.OnHitComplete.listeners.Add([&] {
        ++completes;
        completedAt = Now();
    });
    // Read after Take, so a bullet that comes back shows as exactly one more.
    const size_t queued = Bullets().queued();
    const double launchedAt = Now();
    bullet.Launch(mark);
    mark.transform().SetPosition(Vec3(3, 0, 9)); // moves away at once: not followed

    Run(0.3);
    const Vec3 mid = bullet.transform().position();
    EXPECT_GT(mid.y, 1.0f) << "on its arc";
    // The dot product of two unit vectors is the cosine of the angle between them: above 0.99
    // means within about 8 degrees. The bullet turns towards where the mark is now, though its
    // landing point stays fixed.
    EXPECT_GT(glm::dot(bullet.transform().forward(), glm::normalize(Vec3(3, 0, 9) - mid)), 0.99f)
        << "it faces the target on the way";
    // 0.64 s after launch: past the landing, but before the wait that follows it has run out.
    Run(0.34);
    EXPECT_EQ(hits, 1);
    // Events fall on frame boundaries, so the tolerance is one and a half frames of 0.02 s.
    EXPECT_NEAR(landedAt - launchedAt, bullet.duration, 0.03);
    EXPECT_LT(glm::distance(bullet.transform().position(), Vec3(0, 0, 5)), 1e-4f);
    EXPECT_TRUE(bullet.entity().activeSelf()) << "it waits before going back";

    Run(0.4);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(completedAt - landedAt, bullet.onHitCompleteInvokeDelat, 0.03);
    EXPECT_FALSE(bullet.entity().activeSelf());
    EXPECT_EQ(Bullets().queued(), queued + 1);
    EXPECT_EQ(Gate().health(), 100.0f) << "a miss deals no damage";
}

TEST_F(EnemyBulletTest, LaunchAtAPointJumpsThere) {
    SpawnArena();
    EnemyBullet& bullet = Take(Vec3(0, 1, 0));
    bullet.Launch(Vec3(2, 0, 2));
    Run(0.7);
    EXPECT_LT(glm::distance(bullet.transform().position(), Vec3(2, 0, 2)), 1e-4f);
}

TEST_F(EnemyBulletTest, EveryGateColliderOnTheArcDealsTheDamageAgain) {
    // Both posts stand between the launch at z = 0 and the landing at z = 6, and reach from y = -1
    // to y = 3, so the arc crosses each. Their health components pass damage on to the arena's
    // gate.
    SpawnArena(R"(, { "name": "Post One", "position": [0, 1, 2],
          "components": [ { "type": "BoxCollider", "size": [2, 4, 0.4] },
                          { "type": "GateHealth", "gateHealth": "#gate" } ] },
        { "name": "Post Two", "position": [0, 1, 4],
          "components": [ { "type": "BoxCollider", "size": [2, 4, 0.4] },
                          { "type": "GateHealth", "gateHealth": "#gate" } ] },
        { "name": "Landing", "id": "landing", "position": [0, 0, 6] })");
    int postHits = 0;
    Gate("Post One").OnHit.listeners.Add([&] { ++postHits; });
    EnemyBullet& bullet = Take(Vec3(0, 1, 0));
    bullet.Launch(Find("Landing"));
    Run(1.0);
    EXPECT_EQ(Gate().health(), 100.0f - 2 * bullet.damage);
    EXPECT_EQ(postHits, 1) << "the touched part raises its own hit";
    EXPECT_EQ(Gate("Post One").health(), 100.0f);
}

TEST_F(EnemyBulletTest, OnlyBulletsInPlayListenToTheRestart) {
    SpawnArena();
    // Other objects may listen too, so the counts are compared with this baseline and not with
    // zero.
    const size_t idle = RestartListeners();
    // Repeating shows up a subscription that is left behind: the second round would then read idle
    // + 2.
    for (int round = 0; round < 3; ++round) {
        EnemyBullet& bullet = Take(Vec3(0, 1, 0));
        EXPECT_EQ(RestartListeners(), idle + 1) << "round " << round;
        Bullets().PutIn(bullet);
        EXPECT_EQ(RestartListeners(), idle) << "round " << round;
    }
}

TEST_F(EnemyBulletTest, RestartReturnsFlyingBulletsAtOnceWithoutLanding) {
    SpawnArena();
    engine::Entity& mark = headless.CreateEntity("Mark");
    mark.transform().SetPosition(Vec3(0, 0, 5));
    EnemyBullet& bullet = Take(Vec3(0, 1, 0));
    int hits = 0;
    bullet.OnHit.listeners.Add([&] { ++hits; });
    const size_t queued = Bullets().queued();
    bullet.Launch(mark);
    Run(0.2);
    Restart().Invoke();
    EXPECT_FALSE(bullet.entity().activeSelf());
    EXPECT_FALSE(engine::Tweens::IsTweening(bullet.transform()));
    EXPECT_EQ(Bullets().queued(), queued + 1);
    // A second restart must not queue the returned bullet again, and the second that follows
    // outlasts any landing still scheduled.
    Restart().Invoke();
    Run(1.0);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Bullets().queued(), queued + 1) << "queued once";
}

TEST_F(EnemyBulletTest, RestartWhileWaitingAfterLandingQueuesItOnce) {
    SpawnArena();
    EnemyBullet& bullet = Take(Vec3(0, 1, 0));
    int completes = 0;
    bullet.OnHitComplete.listeners.Add([&] { ++completes; });
    const size_t queued = Bullets().queued();
    bullet.Launch(Vec3(0, 0, 3));
    Run(0.7);
    // Landed but not yet returned. The restart has to cancel the pending return, or the run below
    // would raise OnHitComplete or queue the bullet twice.
    ASSERT_TRUE(bullet.entity().activeSelf());
    Restart().Invoke();
    Run(1.0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Bullets().queued(), queued + 1);
}

TEST_F(EnemyBulletTest, UnfinishedFormsFailAndLeaveTheBulletAsItWas) {
    SpawnArena();
    EnemyBullet& bullet = Take(Vec3(0, 1, 0));
    try {
        bullet.Launch();
        FAIL() << "expected a not-implemented error";
    } catch (const engine::NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "EnemyBullet Lauch()");
    }
    try {
        bullet.ChangeMaterial(nullptr);
        FAIL() << "expected a not-implemented error";
    } catch (const engine::NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "");
    }
    // The errors must come before any state changes: the bullet is still in play and no jump has
    // begun.
    EXPECT_TRUE(bullet.entity().activeSelf());
    EXPECT_FALSE(engine::Tweens::IsTweening(bullet.transform()));
}

} // namespace
