/*
 * Puts pooled heroes in front of hand-placed enemies and checks when they fire, at what and from
 * where. SetUp loads the assets and fills two hero pools and two bullet pools under `home`; a test
 * then places enemies, takes a hero out with Hero() and lets time pass through Watch(). Watch()
 * recognises shots by comparing which bullets under `home` are active before and after each step,
 * so a bullet has to hang under that entity to be seen. Heroes from PoolA and PoolR carry
 * different attacks, and some tests set the two side by side.
 */
#include "engine/core/Entity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "heroes/AttackClosestEnemy.h"
#include "heroes/AttackClosestEnemyRandomPosition.h"
#include "heroes/ChasingBullet.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "tests/heroes/HeroTestKit.h"
#include "ui/windows/LosingWindow.h"

#include <algorithm>
#include <deque>
#include <gmock/gmock.h>

using namespace engine;
using namespace heroes_test;
using My::Characters::Hero::SingleSuperhero;
using My::Characters::Hero::States::HeroAttack;
using My::Scriptables::Pooling::BulletPooing_SO;
using My::Scriptables::Pooling::SuperHeroPooling_SO;

namespace {

// A hero that fires from one of two muzzles at random: cannon shots from the left, spinning
// shots from the right.
const char* kRandomHero = R"({ "name": "HeroR", "id": "hero", "components": [
    { "type": "SingleSuperhero", "_heroPooling": "@PoolR", "superheroMerging": "@Merger" },
    { "type": "SuperHeroBullet", "rigidbodyComponent": "#hero", "meshRenderer": "#mesh",
      "attackClosetEnemy": "#attack" },
    { "type": "AttackClosestEnemyRandomPosition", "id": "attack", "minDistanceToAttack": 10,
      "interval": 1, "enemyContainer": "@Enemies", "onLoose": "@Lost",
      "positionAndBullets": [ { "position": "#left", "bullet": "@CannonShots" },
                              { "position": "#right", "bullet": "@SpinShots" } ] },
    { "type": "Rigidbody", "mass": 10, "useGravity": false },
    { "type": "SphereCollider", "radius": 0.5 } ],
  "children": [
    { "name": "Mesh", "id": "mesh", "components": [
      { "type": "MeshRenderer", "mesh": "sphere", "material": "@Blue" } ] },
    { "name": "Left", "id": "left", "position": [-3, 0, 0] },
    { "name": "Right", "id": "right", "position": [3, 0, 0] } ] })";

class Attacks : public testing_support::HeadlessTest {
protected:
    Entity* home = nullptr;
    std::deque<TestEnemy> enemies; // stable addresses

    void SetUp() override {
        Prefs::Install(world(), Prefs::InMemory());
        LoadBulletAssets(world().assets());
        LoadHeroAssets(world().assets());
        // HeroR names PoolR as its pool and PoolR names HeroR as its template, so both texts go in
        // through one call.
        world().assets().LoadTexts(
            {{"HeroR", kRandomHero},
             {"PoolR", R"({ "type": "SuperHeroPooling_SO", "superHeroTemplate": "$HeroR",
                            "activeHerosContainer": "@Heroes" })"}});
        world().System<PhysicsWorld>().SetGravity({0, 0, 0});
        home = &world().CreateEntity("Home");
        // These heroes become children of `home` too; OutFlags() leaves them out by asking each
        // child for a ChasingBullet.
        for (const char* p : {"PoolA", "PoolR"})
            Pool(p).Spawn(3, home);
        for (const char* p : {"CannonShots", "SpinShots"})
            Shots(p).Spawn(30, home);
    }
    // FakeLost is static and outlives the fixture, so it is reset here even when a test stopped in
    // the middle of a simulated loss.
    void TearDown() override {
        ::UI::LosingWindow::FakeLost = false;
        if (HasFailure())
            for (const auto& line : log().Texts(LogLevel::Error))
                ADD_FAILURE() << "logged: " << line;
    }

    SuperHeroPooling_SO& Pool(const char* name) {
        return world().assets().Get<SuperHeroPooling_SO>(name);
    }
    BulletPooing_SO& Shots(const char* name) { return world().assets().Get<BulletPooing_SO>(name); }
    My::Scriptables::Container::ActiveEnemiesContainer_SO& Enemies() {
        return world().assets().Get<My::Scriptables::Container::ActiveEnemiesContainer_SO>(
            "Enemies");
    }
    TestEnemy& Enemy(const char* name, const Vec3& at) {
        enemies.push_back(MakeEnemy(world(), name, at));
        // HeroR's attack looks for targets in this container, so an enemy has to be listed here to
        // be found.
        Enemies().Add(*enemies.back().enemy);
        return enemies.back();
    }
    SingleSuperhero& Hero(const char* pool = "PoolA", Vec3 at = {0, 0, 0}) {
        return Pool(pool).PutOff(at, IdentityQuat(), world().assets().Find<Material>("Red"));
    }
    // Looks the attack up by its base type, so it works for both hero kinds. The result is
    // dereferenced directly: the hero must carry an attack.
    static HeroAttack& Attack(SingleSuperhero& h) { return *h.GetComponent<HeroAttack>(); }
    // Steps `seconds`, noting the time of every shot: a bullet that was pooled and is out.
    std::vector<double> Watch(double seconds) {
        std::vector<double> at;
        // The small deduction keeps clock rounding from adding one step too many at the end of the
        // window.
        const double end = headless.now() + seconds - 1e-6;
        while (headless.now() < end) {
            std::vector<bool> before = OutFlags();
            Step();
            std::vector<bool> after = OutFlags();
            // A bullet made during the step has no entry in `before`; if it is already active it
            // counts as a shot, which covers a pool that grows while firing.
            for (size_t i = 0; i < after.size(); ++i)
                if (after[i] && (i >= before.size() || !before[i])) at.push_back(headless.now());
        }
        return at;
    }
    std::vector<bool> OutFlags() {
        std::vector<bool> flags;
        for (Entity* child : home->children())
            flags.push_back(child->activeSelf() &&
                            child->GetComponent<My::Gameplay::Gun::Bullet::ChasingBullet>());
        return flags;
    }
    size_t Out() {
        auto flags = OutFlags();
        return static_cast<size_t>(std::count(flags.begin(), flags.end(), true));
    }
};

// A window of 3.5 seconds holds the shots at 1, 2 and 3 seconds, so the first comes one full
// interval after switching on. The extra second at the end gives bullets in flight time to land.
TEST_F(Attacks, AHeroFiresAtEveryIntervalFromTheMomentItIsSwitchedOn) {
    Enemy("Grunt", {0, 0, 30}); // out of range: no shot, the rhythm goes on
    TestEnemy& near = Enemy("Near", {0, 0, 6});
    Hero();
    auto shots = Watch(3.5);
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i], 1.0 + static_cast<double>(i), 0.02);
    StepSeconds(1.0);
    EXPECT_FALSE(near.health->hits.empty());
}

// The dead enemy is nearer (3 against 7) and still listed in the container, so picking the other
// one shows that health is checked before distance decides.
TEST_F(Attacks, ADeadEnemyIsNotTargetedAgain) {
    TestEnemy& dead = Enemy("Dead", {0, 0, 3});
    TestEnemy& alive = Enemy("Alive", {0, 0, 7});
    dead.health->alive = false;
    SingleSuperhero& h = Hero();
    Watch(1.05);
    EXPECT_EQ(Attack(h).currentTarget.Get(), alive.enemy);
}

// The comparison with the range is strict: a distance of exactly 10 gives no target, 9.99 does.
// Intervals without a target do not stop the rhythm, so the shot at 3 seconds falls in the second
// window.
TEST_F(Attacks, AnEnemyExactlyAtTheRangeFromTheMuzzleIsNotAttacked) {
    // the muzzle stands at (0, 0.5, 0.5)
    Enemy("Edge", {10, 0.5f, 0.5f});
    SingleSuperhero& h = Hero();
    EXPECT_TRUE(Watch(2.05).empty());
    EXPECT_FALSE(Attack(h).currentTarget);
    Enemy("Inside", {9.99f, 0.5f, 0.5f});
    EXPECT_EQ(Watch(1.0).size(), 1u);
}

// Hero() hands out heroes in Red, and the bullet must show that same material. The shot is already
// out at 1.02 seconds, while the turn toward +x is given another 0.55 seconds to finish.
TEST_F(Attacks, TheHeroTurnsToTheTargetAndItsBulletsTakeItsColour) {
    Enemy("Grunt", {6, 0, 0});
    SingleSuperhero& h = Hero();
    Watch(1.02);
    ASSERT_EQ(Out(), 1u);
    for (Entity* child : home->children()) {
        auto* b = child->GetComponent<My::Gameplay::Gun::Bullet::ChasingBullet>();
        if (b && child->activeSelf()) {
            EXPECT_EQ(b->meshRenderer->sharedMaterial(), world().assets().Find<Material>("Red"));
        }
    }
    StepSeconds(0.55);
    EXPECT_GT(glm::dot(h.transform().forward(), Vec3(1, 0, 0)), 0.999f);
}

// Expected shots in 3.05 seconds of simulated loss: 0 for an attack that waits, 3 for one that
// carries on at 1, 2 and 3 seconds.
struct PauseCase {
    const char* pool;
    size_t shotsWhilePaused;
};

class SecondChance : public Attacks, public testing::WithParamInterface<PauseCase> {};

TEST_P(SecondChance, OnlyTheSingleMuzzleAttackHoldsFire) {
    Enemy("Grunt", {0, 0, 4});
    Hero(GetParam().pool);
    ::UI::LosingWindow::FakeLost = true;
    EXPECT_EQ(Watch(3.05).size(), GetParam().shotsWhilePaused);
    ::UI::LosingWindow::FakeLost = false;
    // One shot for either kind: an attack that held fire resumes at its next interval and does not
    // make up for the shots it skipped.
    EXPECT_EQ(Watch(1.0).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SecondChance,
                         testing::Values(PauseCase{"PoolA", 0}, PauseCase{"PoolR", 3}));

// The event silences both attacks but leaves their enabled flag set, so enabling again without
// disabling first would change nothing. Just `a` is switched off and on, hence one shot per second
// afterwards and not two; `r` stays silent.
TEST_F(Attacks, TheLosingEventStopsEveryAttackUntilSwitchedOffAndOn) {
    Enemy("Grunt", {0, 0, 4});
    SingleSuperhero& a = Hero("PoolA", {-1, 0, 0});
    SingleSuperhero& r = Hero("PoolR", {1, 0, 0});
    EXPECT_EQ(Watch(1.05).size(), 2u) << "both fire";
    world().assets().Get<My::Scriptables::Event::GlobalEvent>("Lost").Invoke();
    EXPECT_TRUE(Watch(3.0).empty());
    EXPECT_TRUE(Attack(a).enabled()) << "switched on as far as the engine knows";
    Attack(a).SetEnabled(false);
    Attack(a).SetEnabled(true);
    EXPECT_EQ(Watch(1.05).size(), 1u);
    EXPECT_EQ(Watch(1.0).size(), 1u);
    (void)r;
}

// The shot at 1 second starts the turn, and 1.05 seconds is in the middle of it. The rotations are
// compared through the absolute dot product because q and -q describe the same rotation.
TEST_F(Attacks, SwitchingOffStopsTheTurnToo) {
    Enemy("Grunt", {6, 0, 0});
    SingleSuperhero& h = Hero();
    Watch(1.05);
    const Quat mid = h.transform().rotation();
    Attack(h).SetEnabled(false);
    StepSeconds(0.6);
    EXPECT_GT(std::abs(glm::dot(h.transform().rotation(), mid)), 0.99999f);
    EXPECT_LT(glm::dot(h.transform().forward(), Vec3(1, 0, 0)), 0.99f) << "the turn was cut short";
}

// The right muzzle stands at x = 3, which is 12.5 from the enemy and beyond the range of 10, while
// the hero itself is 9.5 away. If the muzzle were the origin, some of the 12 shots would be
// missing.
TEST_F(Attacks, TheRandomMuzzleAttackMeasuresFromTheHeroAndUsesEveryPair) {
    // 9.5 from the hero, out of range of the right muzzle if it measured from there
    Enemy("Grunt", {-9.5f, 0, 0});
    SingleSuperhero& h = Hero("PoolR");
    TestEnemy& target = enemies.back();
    EXPECT_EQ(Watch(12.05).size(), 12u);
    // Firing stops first, then two seconds let the last bullets land, so that hits and shots can
    // be compared one to one.
    Attack(h).SetEnabled(false);
    StepSeconds(2.0);
    // cannon shots deal 30, spinning ones 45
    const auto cannon = std::count(target.health->hits.begin(), target.health->hits.end(), 30.0f);
    const auto spin = std::count(target.health->hits.begin(), target.health->hits.end(), 45.0f);
    EXPECT_EQ(cannon + spin, 12);
    EXPECT_GT(cannon, 0);
    EXPECT_GT(spin, 0);
}

// The attack in kRandomHero has no superHeroBullet entry, so the reference has to be filled in at
// run time and must match the one the hero holds.
TEST_F(Attacks, TheRandomMuzzleAttackFindsTheHerosBodyWhenNotAuthored) {
    SingleSuperhero& h = Hero("PoolR");
    EXPECT_EQ(Attack(h).superHeroBullet.Get(), h.superHeroBullet.Get());
}

} // namespace
