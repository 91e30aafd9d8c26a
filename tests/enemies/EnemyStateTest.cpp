/*
 * Drives pooled enemies through their walking and shooting states and checks what moves them from
 * one to the other: distance to the target, the target's health, knock-back and the FakeLost
 * pause. Most tests move a spawn point, spawn an enemy there, step frames and compare its current
 * state with its two state objects. Variant templates change a few JSON fields to single out one
 * rule. The arena has to exist before a variant pool is made, since the pool is filled under the
 * arena's spawner.
 */
#include "tests/enemies/EnemiesFixture.h"

#include "enemies/EnemyAttackingState.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemySpawnPoint.h"
#include "enemies/EnemyTarget.h"
#include "enemies/EnemyTargetsContainer_SO.h"
#include "enemies/GateHealth.h"
#include "enemies/GoToTargetState.h"
#include "enemies/OffScreenMarker.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "ui/windows/LosingWindow.h"

#include <gmock/gmock.h>

#include <map>

using namespace enemies_test;
using engine::Vec3;
using My::Characters::Enemy::EnemyBullet;
using My::Characters::Enemy::EnemyTarget;
using My::Characters::Enemy::GateHealth;
using My::Characters::Enemy::GoToTargetState;
using My::Characters::Enemy::OffScreenMarker;
using My::Gameplay::Waves::EnemySpawnPoint;

namespace {

class EnemyStateTest : public EnemiesTest {
protected:
    // A pool of a Grunt variant, filled under the arena's spawner.
    EnemyPooling_SO& VariantPool(const std::string& name,
                                 const std::function<void(nlohmann::json&)>& change) {
        // Template and pool load in one batch because the pool names the template: for "Rapid" the
        // pool is "RapidPool" and its list holds "$Rapid". The event and container it refers to
        // are already loaded with the arena.
        world().assets().LoadTexts(
            {{name, GruntVariant(name, change)},
             {name + "Pool", R"({ "type": "EnemyPooling_SO", "enemyTemplates": ["$)" + name +
                                 R"("], "enemyDieEvent": "@EnemyDieEvent",
                 "activeEnemiesContainer": "@ActiveEnemies" })"}});
        auto& pool = Asset<EnemyPooling_SO>(name + "Pool");
        pool.Spawn(3, &Find("Spawner"));
        return pool;
    }
    // Going through the spawn point gives the enemy that point's target, which a bare PutOff does
    // not. The point stays where it was moved, and a null pool means the plain Grunts.
    Enemy& SpawnAt(const Vec3& at, EnemyPooling_SO* pool = nullptr) {
        auto& point = Get<EnemySpawnPoint>("Spawn A");
        point.transform().SetPosition(at);
        return point.SpawnEnemy(pool ? *pool : Grunts());
    }
    // Compares the recorded state only. A dead enemy can still count as walking, because death
    // switches the state object off without clearing the record.
    bool IsWalking(const Enemy& e) const { return e.enemyState == e.enemyStates.going; }
    bool IsShooting(const Enemy& e) const { return e.enemyState == e.enemyStates.attacking; }
    GateHealth& Gate() { return Get<GateHealth>("Gate"); }
    Vec3 TargetPosition() { return Find("Gate").transform().position(); }

    // Bullets that became active since the last call.
    int NewShots() {
        // Compares each bullet's active flag with the one from the last call. A bullet fired and
        // returned between two calls goes unnoticed, so counting tests call this every frame,
        // after one call whose result is dropped to set the baseline.
        std::vector<EnemyBullet*> all;
        // Inactive bullets are included so that a returned one is recorded as inactive and counts
        // again when it is reused.
        Find("Spawner").GetComponentsInChildren(all, true);
        int shots = 0;
        for (EnemyBullet* b : all) {
            const bool active = b->entity().activeSelf();
            // A bullet not seen before gets a false entry here, so one that is already active
            // counts as a shot.
            bool& was = seen_[b];
            if (active && !was) ++shots;
            was = active;
        }
        return shots;
    }

private:
    std::map<EnemyBullet*, bool> seen_;
};

// ---- walking and shooting -----------------------------------------------------------------------

TEST_F(EnemyStateTest, WalksTheNavmeshToItsTargetThenStopsAndShoots) {
    // The gate's health is set high enough to outlast the shooting, so the enemy keeps a living
    // target to the end.
    SpawnArena("", "", 100000);
    Enemy& e = SpawnAt(Vec3(-4, 0, -12));
    auto* marker = e.entity().GetComponentInChildren<OffScreenMarker>(true);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->enabled()) << "the marker is on while it walks";
    EXPECT_TRUE(e.enemyStates.going->entity().activeSelf());
    EXPECT_FALSE(e.enemyStates.attacking->entity().activeSelf());

    ASSERT_TRUE(StepUntil([&] { return IsShooting(e); }, 30.0));
    const float reached = glm::distance(e.transform().position(), TargetPosition());
    EXPECT_LT(reached, e.attackRange);
    EXPECT_GT(reached, e.attackRange - 0.5f) << "it stopped where it came into range";
    EXPECT_TRUE(e.agent->isStopped);
    EXPECT_FALSE(e.agent->hasPath());
    EXPECT_FALSE(marker->enabled());
    EXPECT_FALSE(e.enemyStates.going->entity().activeSelf());
    EXPECT_TRUE(e.enemyStates.attacking->entity().activeSelf());

    const Vec3 stoppedAt = e.transform().position();
    Run(3.0);
    EXPECT_LT(glm::distance(e.transform().position(), stoppedAt), 0.05f);
    EXPECT_LE(Gate().health(), 100000 - 2 * 30) << "its bullets reach the gate";
    EXPECT_TRUE(IsShooting(e));
}

TEST_F(EnemyStateTest, ShootsOnceEveryIntervalWhileInRange) {
    SpawnArena("", "", 1e9f);
    auto& pool = VariantPool("Rapid", [](nlohmann::json& j) {
        // The path goes by position: the first component of the fifth child holds the delay.
        // Indexing a JSON object creates missing keys, so reordering the template's children could
        // leave the real delay unchanged without an error.
        j["children"][4]["components"][0]["delatBetweenDamages"] = 0.1;
    });
    // About 2.5 units from the gate in a straight line (1 down, 2.3 out), near enough to start
    // shooting within a second.
    Enemy& e = SpawnAt(TargetPosition() + Vec3(0, -1, -2.3f), &pool);
    ASSERT_TRUE(StepUntil([&] { return IsShooting(e); }, 1.0));
    NewShots();
    int shots = 0;
    for (int i = 0; i < 50; ++i) {
        Step(1, kFrame);
        shots += NewShots();
    }
    // Each wait of 0.1 s ends on a frame (here the sixth, as 5 x 0.02 s falls a hair short in
    // floating point): about ten a second.
    EXPECT_GE(shots, 8);
    // A shot every sixth frame gives 8 in 50 frames; a shot every fifth would give 10.
    EXPECT_LE(shots, 10);
}

TEST_F(EnemyStateTest, AttackRangeBeyondShootingRangeAlternatesWithoutShooting) {
    SpawnArena();
    auto& pool = VariantPool("LongReach", [](nlohmann::json& j) {
        // The enemy starts about 3.35 units away (1 down, 3.2 out): inside this 3.6, so walking
        // hands over to shooting, but too far for the shooting state, which hands it back.
        j["components"][0]["attackRange"] = 3.6;
        j["children"][4]["components"][0]["delatBetweenDamages"] = 0.1;
    });
    Enemy& e = SpawnAt(TargetPosition() + Vec3(0, -1, -3.2f), &pool);
    int toShooting = 0, toWalking = 0;
    bool was = IsShooting(e);
    for (int i = 0; i < 100; ++i) {
        Step(1, kFrame);
        const bool now = IsShooting(e);
        if (now && !was) ++toShooting;
        if (!now && was) ++toWalking;
        was = now;
        NewShots();
    }
    EXPECT_GE(toShooting, 3);
    EXPECT_GE(toWalking, 3);
    EXPECT_EQ(NewShots(), 0);
    EXPECT_EQ(Gate().health(), 100.0f);
}

TEST_F(EnemyStateTest, TargetWithoutHealthSendsTheEnemyBackToWalking) {
    // The post is a target with no health component, and its spawn point is only two units away,
    // so the enemy reaches the shooting state quickly.
    SpawnArena(R"(, { "name": "Post", "id": "post", "position": [10, 0, 0],
        "components": [ { "type": "EnemyTarget", "targetsHolder": "@EnemyTargets" } ] },
      { "name": "Post Spawn", "position": [10, 0, -2],
        "components": [ { "type": "EnemySpawnPoint", "enemyTarget": "#post" } ] })");
    Enemy& e = Get<EnemySpawnPoint>("Post Spawn").SpawnEnemy(Grunts());
    ASSERT_TRUE(StepUntil([&] { return IsShooting(e); }, 5.0));
    // The shooting state's first cycle finds no health there.
    ASSERT_TRUE(StepUntil([&] { return IsWalking(e); }, 1.5));
    EXPECT_EQ(NewShots(), 0);
}

// ---- knock-back ---------------------------------------------------------------------------------

struct KnockBackCase {
    float pushedTo;
    bool survives;
};

class KnockBackTest : public EnemyStateTest, public testing::WithParamInterface<KnockBackCase> {};

TEST_P(KnockBackTest, PushedMoreThanFiveUnitsBeyondItsStartItDies) {
    SpawnArena();
    const Vec3 target = TargetPosition();
    Enemy& e = SpawnAt(target - Vec3(0, 0, 20));
    auto& going = *e.enemyStates.going.As<GoToTargetState>();
    // Sets the starting distance by hand, so the limit is exactly 20 + 5 = 25 whatever the spawn
    // recorded.
    going.distFromTarget = 20.0f;
    e.transform().SetPosition(target - Vec3(0, 0, GetParam().pushedTo));
    // The walking state compares distances as it updates, so the moved enemy needs one frame
    // before its fate shows.
    Step(1, kFrame);
    EXPECT_EQ(e.health->isAlive(), GetParam().survives);
    // A death disables the walking state (it stays recorded as the current one).
    EXPECT_EQ(e.enemyStates.going->entity().activeSelf(), GetParam().survives);
    EXPECT_TRUE(IsWalking(e));
}

// 25.0 sits on the limit and lives, 25.5 is past it and dies, and 19.0 is nearer than the start,
// which does no harm.
INSTANTIATE_TEST_SUITE_P(Distances, KnockBackTest,
                         testing::Values(KnockBackCase{25.0f, true}, KnockBackCase{25.5f, false},
                                         KnockBackCase{19.0f, true}));

// ---- the second chance's pause
// -------------------------------------------------------------------

TEST_F(EnemyStateTest, PausedEnemiesStandStillAndResumeAtWalkingSpeed) {
    SpawnArena();
    Enemy& e = SpawnAt(Vec3(-4, 0, -12));
    Run(1.0);
    // It must be moving first, or standing still during the pause would prove nothing.
    ASSERT_GT(glm::length(e.agent->velocity()), 0.5f);

    UI::LosingWindow::FakeLost = true;
    Step(1, kFrame);
    EXPECT_TRUE(e.agent->isStopped) << "stopped in the same frame";
    EXPECT_EQ(e.agent->speed, 0.0f);
    const Vec3 heldAt = e.transform().position();
    Run(2.0);
    EXPECT_LT(glm::distance(e.transform().position(), heldAt), 0.05f);

    UI::LosingWindow::FakeLost = false;
    Step(1, kFrame);
    EXPECT_FALSE(e.agent->isStopped);
    // The pause set the speed to zero, so clearing isStopped alone would not get the enemy walking
    // again.
    EXPECT_EQ(e.agent->speed, GoToTargetState::kWalkSpeed);
    Run(1.0);
    EXPECT_GT(glm::distance(e.transform().position(), heldAt), 1.0f);
}

TEST_F(EnemyStateTest, PausedEnemiesDoNotShoot) {
    SpawnArena("", "", 100000);
    Enemy& e = SpawnAt(TargetPosition() + Vec3(0, -1, -2.3f));
    ASSERT_TRUE(StepUntil([&] { return IsShooting(e); }, 1.0));
    NewShots();
    UI::LosingWindow::FakeLost = true;
    int shots = 0;
    // Three seconds, long enough for an unpaused enemy to shoot more than once.
    for (int i = 0; i < 150; ++i) {
        Step(1, kFrame);
        shots += NewShots();
    }
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(IsShooting(e)) << "still in its shooting state";
    UI::LosingWindow::FakeLost = false;
    // The count carries on from zero, so any shot found now was fired after the pause ended.
    for (int i = 0; i < 60; ++i) {
        Step(1, kFrame);
        shots += NewShots();
    }
    EXPECT_GE(shots, 1);
}

TEST_F(EnemyStateTest, APauseHoldsAnEnemyWithoutAnAgentQuietly) {
    SpawnArena();
    EnemyPooling_SO& pool = VariantPool("Decoy", [](nlohmann::json& j) {
        auto& components = j["components"];
        // erase returns the element after the removed one, so the iterator moves on by itself only
        // when nothing was erased; the end is read afresh each time because the array shrinks.
        for (auto it = components.begin(); it != components.end();)
            it = (*it)["type"] == "NavMeshAgent" ? components.erase(it) : it + 1;
    });
    Enemy& e = pool.PutOff(Vec3(0, 0, 5), engine::Quat(1, 0, 0, 0));
    ASSERT_FALSE(e.agent);
    UI::LosingWindow::FakeLost = true;
    Run(1.0);
    // A handler that fails is logged as an error and does not stop the test, so the log is where a
    // use of the absent agent would show.
    EXPECT_THAT(Errors(), testing::IsEmpty());
    EXPECT_LT(glm::distance(e.transform().position(), Vec3(0, 0, 5)), 0.05f);
}

// ---- targets ------------------------------------------------------------------------------------

TEST_F(EnemyStateTest, EnemyWithoutTargetTakesTheFirstOneInTheScene) {
    SpawnArena();
    // Taken straight from the pool, the enemy has no target; entering the walking state makes it
    // look for one.
    Enemy& e = Grunts().PutOff(Vec3(0, 0, -5), engine::IdentityQuat());
    e.ChangeState(e.enemyStates.going.Get());
    EXPECT_EQ(e.currentTarget.Get(), Find("Gate").GetComponent<EnemyTarget>());
    EXPECT_TRUE(e.agent->enabled());
}

TEST_F(EnemyStateTest, LevelWithoutTargetsLeavesTheEnemyIdle) {
    // There is no arena here, so the test loads the assets and fills the pool itself. The ground
    // is still baked, which leaves the target as the one thing the enemy lacks.
    LoadEnemyAssets();
    headless.Spawn("Bare", R"({ "name": "Bare", "components": [ { "type": "NavMeshSurface" } ],
      "children": [ { "name": "Ground", "position": [0, -0.5, 0],
        "components": [ { "type": "NavMeshSource", "size": [20, 1, 20] } ] } ] })");
    Grunts().Spawn(2, nullptr);
    Enemy& e = Grunts().PutOff(Vec3(0, 0, 0), engine::IdentityQuat());
    e.ChangeState(e.enemyStates.going.Get());
    Run(1.0);
    EXPECT_FALSE(e.currentTarget);
    EXPECT_FALSE(e.agent->enabled()) << "the search stopped before the agent was switched on";
    EXPECT_TRUE(e.health->isAlive());
    EXPECT_TRUE(log().Contains("Grunt has no EnemyTarget to walk to"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EnemyStateTest, TargetsRegisterThemselvesAndOneDisabledEmptiesTheRegistry) {
    SpawnArena(R"(, { "name": "Second Target",
        "components": [ { "type": "EnemyTarget", "targetsHolder": "@EnemyTargets" } ] })");
    auto& registry = Asset<My::Scriptables::Container::EnemyTargetsContainer_SO>("EnemyTargets");
    ASSERT_EQ(registry.enemyTargetList.size(), 2u);
    EXPECT_EQ(registry.enemyTargetList[0]->health(), &Gate());
    // Disabling this one target clears the whole list, including the gate's entry, which is still
    // enabled.
    Find("Second Target").SetActive(false);
    EXPECT_TRUE(registry.enemyTargetList.empty());
}

// ---- the body -----------------------------------------------------------------------------------

TEST_F(EnemyStateTest, CentreOfMassFollowsTheScaledMarkerAndTheBodyNeverSleeps) {
    // The added spawner fills the brute pool during the frame that SpawnArena steps, before a
    // brute is taken out.
    SpawnArena(R"(, { "name": "Brute Spawner", "components": [
        { "type": "SpawnEnemiesOnAwake", "enemyPooling_SO": "@EnemyBrutes" } ] })");
    Enemy& brute =
        Asset<EnemyPooling_SO>("EnemyBrutes").PutOff(Vec3(0, 0, 0), engine::IdentityQuat());
    auto* body = brute.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    const Vec3 centre = body->centerOfMass();
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    // The marker's local height of 0.6 times the brute's scale of 1.3 puts the centre at 0.78.
    EXPECT_NEAR(centre.y, 0.6f * 1.3f, 1e-5f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-5f);
    // The brute has been given no state to act on, so it has three seconds at rest in which a body
    // could fall asleep.
    Run(3.0);
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(EnemyStateTest, DieDealsNineHundredDamage) {
    SpawnArena();
    Enemy& e = SpawnAt(Vec3(0, 0, -5));
    e.Die();
    EXPECT_FALSE(e.health->isAlive());
    // Health is not clamped at zero: 100 - 900 leaves -800.
    EXPECT_EQ(e.health->health(), 100.0f - 900.0f);
}

} // namespace
