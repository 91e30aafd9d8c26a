/*
 * Checks the enemy pool, the list of enemies on the field, and the spawn points that connect them.
 * An idle enemy waits in a queue; a hand-out takes the oldest, activates it and lists it on the
 * field, and a death, a restart or PutInAll sends it back to the end of the queue. Pools and field
 * are shared assets that outlive a level, so some tests destroy or replace the arena and check
 * what remains queued. The last tests search the field for the nearest enemy that is still alive.
 */
#include "tests/enemies/EnemiesFixture.h"

#include "enemies/AnEnemyDieEvent.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemySpawnPoint.h"
#include "enemies/EnemySpawnPointSource.h"
#include "enemies/EnemyTarget.h"
#include "enemies/GoToTargetState.h"
#include "engine/core/Errors.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/GlobalEvent.h"
#include "heroes/SpawnBulletsOnAwake.h"

#include <gmock/gmock.h>

using namespace enemies_test;
using engine::Vec3;
using My::Gameplay::Waves::EnemySpawnPoint;
using My::Gameplay::Waves::EnemySpawnPointSource;
using testing::HasSubstr;

namespace {

const engine::Quat kIdentity = engine::IdentityQuat();

class PoolTest : public EnemiesTest {
protected:
    // A pool over two small templates, A and B, sharing the arena's die channel and field.
    EnemyPooling_SO& TwoKindPool() {
        // The texts refer to the die event, the restart event and the field as assets, so callers
        // run LoadEnemyAssets or SpawnArena first. Because the field and channels are the arena's
        // own, this pool and the grunts' pool hear the same events.
        world().assets().LoadTexts({
            {"KindA", R"({ "name": "A", "components": [ { "type": "Enemy" },
                 { "type": "NavMeshAgent" }, { "type": "SimpleEnemyHealth", "maxHealth": 10 } ] })"},
            {"KindB", R"({ "name": "B", "components": [ { "type": "Enemy" },
                 { "type": "NavMeshAgent" }, { "type": "SimpleEnemyHealth", "maxHealth": 10 } ] })"},
            {"TwoKinds", R"({ "type": "EnemyPooling_SO", "enemyTemplates": ["$KindA", "$KindB"],
                 "enemyDieEvent": "@EnemyDieEvent", "onRestart": "@OnRestart",
                 "activeEnemiesContainer": "@ActiveEnemies" })"},
        });
        return Asset<EnemyPooling_SO>("TwoKinds");
    }
};

// ---- filling, handing out and growing -----------------------------------------------------------

TEST_F(PoolTest, SpawnerFillsThirtyIdleEnemiesUnderItself) {
    SpawnArena();
    EXPECT_EQ(Grunts().idleCount(), 30u);
    EXPECT_EQ(Field().Length(), 0);
    engine::Entity& spawner = Find("Spawner");
    for (size_t i = 0; i < Grunts().idleCount(); ++i) {
        const Enemy* e = Grunts().idleAt(i);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->entity().activeSelf());
        EXPECT_EQ(e->entity().parent(), &spawner);
        // An idle enemy keeps its agent off; a spawn point's hand-out is checked further down to
        // have it on.
        EXPECT_FALSE(e->agent->enabled());
    }
}

TEST_F(PoolTest, GrowsByFiveOnlyWhenAHandOutFindsOneOrNoIdleEnemy) {
    SpawnArena();
    EnemyPooling_SO& pool = Grunts();
    std::vector<const Enemy*> order;
    // Index 0 of idleAt is the next enemy out, so this records the order in which the hand-outs
    // must follow.
    for (size_t i = 0; i < 30; ++i)
        order.push_back(pool.idleAt(i));

    // The 29th hand-out still finds two idle enemies, so none of these makes new ones, and one is
    // left at the end.
    for (int i = 1; i <= 29; ++i) {
        Enemy& e = pool.PutOff(Vec3(0, 0, 0), kIdentity);
        EXPECT_EQ(&e, order[static_cast<size_t>(i - 1)]) << "hand-out " << i;
    }
    EXPECT_EQ(pool.idleCount(), 1u) << "the 29th leaves one idle enemy";

    Enemy& thirtieth = pool.PutOff(Vec3(1, 0, 2), kIdentity);
    EXPECT_EQ(&thirtieth, order[29]) << "the oldest goes out, after the growth";
    // The 30th finds a single idle enemy, so five are made first: 1 + 5 - 1 = 5. They queue behind
    // the old one, which is why the oldest still goes out.
    EXPECT_EQ(pool.idleCount(), 5u);
    EXPECT_EQ(Field().Length(), 30);
    EXPECT_TRUE(thirtieth.entity().activeSelf());
    EXPECT_EQ(thirtieth.transform().position(), Vec3(1, 0, 2));
    // Enemies made by growth get the same parent as those of the first fill, so they belong to the
    // level as well.
    EXPECT_EQ(pool.idleAt(0)->entity().parent(), &Find("Spawner"));
}

TEST_F(PoolTest, TemplatesAreMadeAndHandedOutInTemplateOrder) {
    LoadEnemyAssets();
    EnemyPooling_SO& pool = TwoKindPool();
    engine::Entity& parent = headless.CreateEntity("Parent");
    // The number is per template: 2 of A and then 2 of B make 4, queued as A, A, B, B. Had the
    // templates taken turns, the names below would read A, B, A.
    pool.Spawn(2, &parent);
    ASSERT_EQ(pool.idleCount(), 4u);
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i)
        names.push_back(pool.PutOff(Vec3(0), kIdentity).entityName());
    // Two left: the next hand-out finds two and does not grow.
    names.push_back(pool.PutOff(Vec3(0), kIdentity).entityName());
    EXPECT_THAT(names, testing::ElementsAre("A", "A", "B"));
    EXPECT_EQ(pool.idleCount(), 1u);
}

TEST_F(PoolTest, HandOutBeforeAnyFillGrowsAtTheTopOfTheScene) {
    LoadEnemyAssets();
    EnemyPooling_SO& pool = TwoKindPool();
    // The pool is empty, so this call grows it by five of each template and hands out one: 2 * 5 -
    // 1 = 9. No Spawn call has given it a parent, so the enemies have none.
    Enemy& e = pool.PutOff(Vec3(3, 0, 0), kIdentity);
    EXPECT_EQ(e.entity().parent(), nullptr);
    EXPECT_EQ(pool.idleCount(), 9u);
}

TEST_F(PoolTest, PutInAllTakesBackEveryEnemyOnTheField) {
    SpawnArena();
    EnemyPooling_SO& pool = Grunts();
    for (int i = 0; i < 3; ++i)
        pool.PutOff(Vec3(static_cast<float>(i), 0, 0), kIdentity);
    ASSERT_EQ(Field().Length(), 3);
    // 27 of the 30 are idle here. The restart event, not a direct call, must bring the three back,
    // so the pool's subscription is tested too.
    const size_t idle = pool.idleCount();
    Asset<My::Scriptables::Event::GlobalEvent>("OnRestart").Invoke();
    EXPECT_EQ(Field().Length(), 0);
    EXPECT_EQ(pool.idleCount(), idle + 3);
}

TEST_F(PoolTest, EnemiesGoBackOnlyToThePoolThatMadeThem) {
    SpawnArena();
    EnemyPooling_SO& grunts = Grunts();
    EnemyPooling_SO& other = TwoKindPool();
    engine::Entity& parent = headless.CreateEntity("Other Spawner");
    other.Spawn(3, &parent);
    // Read before any hand-out: 30 grunts, and 2 * 3 = 6 in the other pool.
    const size_t gruntsIdle = grunts.idleCount(), otherIdle = other.idleCount();

    Enemy& grunt = grunts.PutOff(Vec3(0), kIdentity);
    Enemy& a = other.PutOff(Vec3(1, 0, 0), kIdentity);
    // Both pools listen to the same die channel and restart channel.
    Asset<My::Scriptables::Event::AnEnemyDieEvent>("EnemyDieEvent").onEnemyDie.Invoke(grunt);
    // The grunt went out and came back, so its pool is at 30 again, while the other pool stays at
    // 5, one short for the enemy it has out. Had both taken the grunt in, each could later hand
    // out the same enemy.
    EXPECT_EQ(grunts.idleCount(), gruntsIdle);
    EXPECT_EQ(other.idleCount(), otherIdle - 1);
    // The returned enemy is last in the queue, so it is reused only after those that have waited
    // longer.
    EXPECT_EQ(grunts.idleAt(grunts.idleCount() - 1), &grunt);

    other.PutOff(Vec3(2, 0, 0), kIdentity);
    // No grunt is on the field now, only two enemies of the other pool, so the call must pass over
    // both of them.
    grunts.PutInAll();
    EXPECT_EQ(Field().Length(), 2) << "the other pool's enemies stay on the field";
    EXPECT_TRUE(a.entity().activeSelf());
}

TEST_F(PoolTest, ClearForgetsIdleEnemiesAndTheFieldWithoutTouchingThem) {
    SpawnArena();
    Enemy& out = Grunts().PutOff(Vec3(0), kIdentity);
    // Clear forgets the enemies without switching them off or queueing them. The one that is out
    // stays active in the scene, but neither the pool nor the field knows of it any more.
    Grunts().Clear();
    EXPECT_EQ(Grunts().idleCount(), 0u);
    EXPECT_EQ(Field().Length(), 0);
    EXPECT_TRUE(out.entity().activeSelf());
}

TEST_F(PoolTest, UnloadingTheLevelEmptiesThePool) {
    SpawnArena();
    Grunts().PutOff(Vec3(0), kIdentity);
    world().Destroy(*arena);
    // Destroy takes effect at the end of the frame, so one has to pass before the pool and the
    // field are empty.
    Step(1, kFrame);
    EXPECT_EQ(Grunts().idleCount(), 0u);
    EXPECT_EQ(Field().Length(), 0);
}

// A level change: the next level is made and the old one destroyed at the end of the same frame,
// after the new level's spawners have filled the shared pools.
TEST_F(PoolTest, ALevelReplacedInOneFrameLeavesThePoolsToTheNewLevel) {
    SpawnArena();
    Grunts().PutOff(Vec3(0), kIdentity);
    // Holds the old arena so the test can destroy it and afterwards see the reference turn false.
    engine::Ref<engine::Entity> first = arena;
    engine::Ref<engine::Entity> next = headless.Spawn("Next Arena", ArenaJson());
    world().Destroy(*first);
    Step(1, kFrame);
    ASSERT_FALSE(first);

    // Looked up under `next`, because both levels come from the same JSON and use the same names.
    engine::Entity& spawner = *next->FindChild("Spawner");
    const auto bullets = static_cast<size_t>(
        spawner.GetComponent<My::Core::Pooling::SpawnBulletsOnAwake>()->quantity);
    // The old level's 29 idle grunts must go and the 30 new ones must stay, although both lay in
    // one pool when the old level was destroyed. Emptying the whole pool at that point would leave
    // 0 here.
    ASSERT_EQ(Grunts().idleCount(), 30u) << "the new level's enemies stay queued";
    for (size_t i = 0; i < Grunts().idleCount(); ++i) {
        ASSERT_NE(Grunts().idleAt(i), nullptr) << i;
        EXPECT_EQ(Grunts().idleAt(i)->entity().parent(), &spawner) << i;
    }
    EXPECT_EQ(Field().Length(), 0) << "the old level's enemy left the field with its level";
    EXPECT_EQ(Bullets().queued(), bullets);

    // Play draws on what the new level made; nothing is made during it.
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(Grunts().PutOff(Vec3(0), kIdentity).entity().parent(), &spawner) << i;
    // As in a fresh level, the 29th hand-out found two idle enemies, so the pool has not had to
    // make more during play.
    EXPECT_EQ(Grunts().idleCount(), 1u) << "no growth before the 30th hand-out";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Bullets().PutOff(Vec3(0), kIdentity).entity().IsChildOf(spawner)) << i;
    EXPECT_EQ(Bullets().queued(), bullets - 3);
}

TEST_F(PoolTest, RecolouringHandOutIsNotImplementedAndLeavesTheEnemyUnlisted) {
    SpawnArena();
    const size_t idle = Grunts().idleCount();
    try {
        // The third argument selects the recolouring overload, which takes an enemy from the queue
        // before it throws. The idle count therefore drops by one and the enemy is not listed, so
        // a caller that catches the error has used up an idle enemy.
        Grunts().PutOff(Vec3(0), kIdentity, nullptr);
        FAIL() << "expected a not-implemented error";
    } catch (const engine::NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "Have to implement material changing in Grunt");
    }
    EXPECT_EQ(Grunts().idleCount(), idle - 1);
    EXPECT_EQ(Field().Length(), 0);
}

TEST_F(PoolTest, TemplateWithoutAnEnemyIsRefusedAndLeavesNothing) {
    LoadEnemyAssets();
    world().assets().LoadTexts({
        {"NotAnEnemy", R"({ "name": "Rock" })"},
        {"Rocks", R"({ "type": "EnemyPooling_SO", "enemyTemplates": ["$NotAnEnemy"],
                       "activeEnemiesContainer": "@ActiveEnemies" })"},
    });
    // The check for an Enemy comes once the instance has been made, so the refused Rock has to be
    // removed again; the step below lets that take effect before the scene is searched.
    EXPECT_THROW(Asset<EnemyPooling_SO>("Rocks").Spawn(1, nullptr), engine::InvalidOperationError);
    Step();
    EXPECT_EQ(world().activeScene().FindEntity("Rock"), nullptr);
}

// ---- spawn points -------------------------------------------------------------------------------

TEST_F(PoolTest, SpawnPointPlacesTheEnemyAndSendsItWalkingToItsTarget) {
    SpawnArena();
    auto& point = Get<EnemySpawnPoint>("Spawn A");
    Enemy& e = point.SpawnEnemy(Grunts());
    // On the mesh, which lies within a cell's height of the ground.
    EXPECT_EQ(e.transform().position().x, -4.0f);
    EXPECT_EQ(e.transform().position().z, -12.0f);
    // The target is the EnemyTarget component found on the gate's entity, and the enemy gets it
    // within SpawnEnemy, before any frame runs.
    EXPECT_EQ(e.currentTarget.Get(),
              Find("Gate").GetComponent<My::Characters::Enemy::EnemyTarget>());
    EXPECT_EQ(e.enemyState.Get(), e.enemyStates.going.Get());
    EXPECT_TRUE(e.agent->enabled());
    Run(1.0);
    // It started at z = -12, so it must cover more than one unit in the second, which shows that
    // the agent is really moving and not just enabled.
    EXPECT_GT(e.transform().position().z, -11.0f) << "it walks towards the gate";
}

TEST_F(PoolTest, SpawnWithEffectComesATenthOfASecondLaterUnlessItsOwnerGoesFirst) {
    SpawnArena();
    auto& source = Get<EnemySpawnPointSource>("Spawns");
    source.SpawnRandomly();
    Step(1, kFrame);
    Step(3, kFrame);
    EXPECT_EQ(Field().Length(), 0) << "not yet at 0.08 s";
    // Two more frames carry the clock past 0.1 s, when the enemy appears.
    Step(2, kFrame);
    EXPECT_EQ(Field().Length(), 1);

    source.SpawnRandomly();
    Step(1, kFrame);
    // Switching the source off stops the spawn it has pending, so the count stays at the 1 from
    // the first round even after 0.5 s.
    source.entity().SetActive(false);
    Run(0.5);
    EXPECT_EQ(Field().Length(), 1) << "the owner was switched off within the 0.1 s";
}

TEST_F(PoolTest, SourceUsesThePoolSetWhenAskedAndPicksItsPointsAtRandom) {
    SpawnArena();
    auto& source = Get<EnemySpawnPointSource>("Spawns");
    int atA = 0, atB = 0;
    // Every call starts its own delayed spawn, so all twenty wait side by side and arrive
    // together. Thirty idle enemies are enough for them without growth.
    for (int i = 0; i < 20; ++i)
        source.SpawnRandomly();
    // A later change of pool does not reach the pending spawns.
    source.enemyPooling = nullptr;
    Run(0.2);
    ASSERT_EQ(Field().Length(), 20);
    for (const auto& e : Field().activeEnemies) {
        // Spawn A lies at x = -4, so the sign of x tells which point an enemy came from.
        const float x = e->transform().position().x;
        (x < 0 ? atA : atB)++;
    }
    EXPECT_GT(atA, 0);
    EXPECT_GT(atB, 0);
}

TEST_F(PoolTest, SourceWithoutSpawnPointsFailsAndSpawnsNothing) {
    SpawnArena(R"(, { "name": "Empty Spawns", "components": [
        { "type": "EnemySpawnPointSource", "enemyPooling": "@EnemyGrunts" } ] })");
    auto& source = Get<EnemySpawnPointSource>("Empty Spawns");
    // The error reaches the caller directly instead of coming up later in the delayed part; the
    // run afterwards makes sure that no spawn was left pending.
    EXPECT_THROW(source.SpawnRandomly(), engine::IndexOutOfRangeError);
    Run(0.2);
    EXPECT_EQ(Field().Length(), 0);
}

// ---- the closest living enemy -------------------------------------------------------------------

struct ClosestCase {
    const char* name;
    std::vector<Vec3> enemies; // placed in this order
    float radius;
    int expected; // index into `enemies`, -1 for none
};

class FindClosestTest : public PoolTest, public testing::WithParamInterface<ClosestCase> {};

// The distance must be below the radius, so an enemy at 4 is not found with a radius of 4, nor one
// at 0 with a radius of 0. Between equal distances the enemy listed first wins. No frame passes
// between placing and searching, so the enemies stand where the case put them.
TEST_P(FindClosestTest, FindsTheNearestWithinAnExclusiveRadius) {
    SpawnArena();
    const ClosestCase& c = GetParam();
    std::vector<Enemy*> placed;
    for (const Vec3& p : c.enemies)
        placed.push_back(&Grunts().PutOff(p, kIdentity));
    Enemy* found = Field().FindClosest(Vec3(0, 0, 0), c.radius);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : placed[static_cast<size_t>(c.expected)]);
}

// The last argument names each case after its `name` field. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindClosestTest,
    testing::Values(ClosestCase{"TieGoesToTheEarlier", {{4, 0, 0}, {0, 0, 4}}, 10.0f, 0},
                    ClosestCase{"RadiusIsExclusive", {{4, 0, 0}, {0, 0, 4}}, 4.0f, -1},
                    ClosestCase{"NearestWins", {{6, 0, 0}, {0, 0, 2}, {3, 0, 0}}, 10.0f, 1},
                    ClosestCase{"OutsideRadius", {{6, 0, 0}}, 5.9f, -1},
                    ClosestCase{"NoneOnTheField", {}, 100.0f, -1},
                    ClosestCase{"ZeroRadius", {{0, 0, 0}}, 0.0f, -1}),
    [](const testing::TestParamInfo<ClosestCase>& info) { return info.param.name; });

TEST_F(PoolTest, DyingEnemiesStillListedAreNeverTheClosest) {
    SpawnArena();
    Enemy& near = Grunts().PutOff(Vec3(1, 0, 0), kIdentity);
    Enemy& far = Grunts().PutOff(Vec3(5, 0, 0), kIdentity);
    near.health->TakeDamage(1000);
    // A killed enemy stays listed while its death plays. If it left the list at once, the search
    // below would have nothing to skip and would prove nothing.
    ASSERT_EQ(Field().Length(), 2);
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), &far);
    far.health->TakeDamage(1000);
    EXPECT_EQ(Field().FindClosest(Vec3(0), 10.0f), nullptr);
}

} // namespace
