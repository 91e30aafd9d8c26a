/*
 * Drives the health code of enemies and gates: what counts as a hit, when something dies or falls,
 * and how it is made whole again. A test builds the arena with SpawnArena, deals damage, and then
 * either checks at once or steps frames, because an enemy's death plays out over two seconds while
 * a gate falls and is restored inside one TakeDamage call. Deaths leave through a static event and
 * an event asset that the pool also hears, so several tests follow an enemy back to the pool and
 * out again. The second chance is a static flag, FakeLost, which the gate tests both read and set
 * by hand.
 */
#include "tests/enemies/EnemiesFixture.h"

#include "enemies/AnEnemyDieEvent.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemySpawnPoint.h"
#include "enemies/GateHealth.h"
#include "enemies/SimpleEnemyHealth.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "framework/GlobalEvent.h"
#include "ui/windows/LosingWindow.h"

#include <gmock/gmock.h>

using namespace enemies_test;
using engine::Vec3;
using My::Characters::Enemy::GateHealth;
using My::Characters::Enemy::SimpleEnemyHealth;
using My::Gameplay::Waves::EnemySpawnPoint;
using testing::ElementsAre;

namespace {

class HealthTest : public EnemiesTest {
protected:
    // Spawning through the point rather than by PutOff gives the enemy a target and sets it
    // walking, which the tests about stopping need.
    Enemy& Walker() { return Get<EnemySpawnPoint>("Spawn A").SpawnEnemy(Grunts()); }
    SimpleEnemyHealth& HealthOf(Enemy& e) { return *e.GetComponent<SimpleEnemyHealth>(); }
    engine::Entity& Body(Enemy& e) { return *e.entity().FindChild("Body"); }
    engine::Entity& Poof(Enemy& e) { return *e.entity().FindChild("Poof"); }
    GateHealth& Gate(const std::string& name = "Gate") { return Get<GateHealth>(name); }
    engine::Slider& GateBar() { return Get<engine::Slider>("Gate Bar"); }
};

// ---- enemy health -------------------------------------------------------------------------------

struct ThresholdCase {
    float damage;
    bool alive;
};

// Health starts at 100 and death comes below 1, not at 0: 99 damage leaves exactly 1 and the enemy
// lives, while 99.5 leaves 0.5 and it dies. Overkill is not clamped, so 150 leaves -50, and a hit
// of 0 damage still raises OnHit.
class ThresholdTest : public HealthTest, public testing::WithParamInterface<ThresholdCase> {};

TEST_P(ThresholdTest, AnEnemyDiesOnlyBelowOne) {
    SpawnArena();
    Enemy& e = Walker();
    int hits = 0, deaths = 0;
    HealthOf(e).OnHit.listeners.Add([&] { ++hits; });
    // OnDie belongs to the class and not to one enemy, so this counter would also see the death of
    // another; only one enemy is out here.
    SimpleEnemyHealth::OnDie.Add([&] { ++deaths; });
    e.health->TakeDamage(GetParam().damage);
    EXPECT_EQ(e.health->isAlive(), GetParam().alive);
    EXPECT_FLOAT_EQ(e.health->health(), 100.0f - GetParam().damage);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(deaths, GetParam().alive ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Damage, ThresholdTest,
                         testing::Values(ThresholdCase{99.0f, true}, ThresholdCase{99.5f, false},
                                         ThresholdCase{0.0f, true}, ThresholdCase{150.0f, false}));

TEST_F(HealthTest, AKillRaisesTheHitFirstThenTheDeathAndStopsTheEnemy) {
    SpawnArena();
    Enemy& e = Walker();
    // A second of walking gives the agent a destination far from the enemy, so the later check of
    // the destination can tell a stopped enemy from a walking one.
    Run(1.0);
    std::vector<std::string> order;
    HealthOf(e).OnHit.listeners.Add([&] { order.push_back("hit"); });
    SimpleEnemyHealth::OnDie.Add([&] {
        order.push_back("die");
        EXPECT_FALSE(Body(e).activeSelf()) << "the body is hidden before the announcement";
    });
    // Taken before the hit, as the place where the enemy must come to rest.
    const Vec3 at = e.transform().position();
    e.health->TakeDamage(100);
    EXPECT_THAT(order, ElementsAre("hit", "die"));
    EXPECT_TRUE(Poof(e).activeSelf());
    EXPECT_FALSE(e.enemyStates.going->entity().activeSelf()) << "its state is disabled";
    EXPECT_LT(glm::distance(e.agent->destination(), at), 0.2f) << "it heads for where it stands";
    // Half a second is well inside the two-second death sequence, so the enemy is still in the
    // scene and has not gone back to the pool.
    Run(0.5);
    EXPECT_LT(glm::distance(e.transform().position(), at), 0.3f);
}

TEST_F(HealthTest, HitsWhileDyingChangeNothing) {
    SpawnArena();
    Enemy& e = Walker();
    e.health->TakeDamage(100);
    // The counters are attached after the killing blow, so they start from zero and see only what
    // the later hit and the direct Die call raise.
    int hits = 0, deaths = 0;
    HealthOf(e).OnHit.listeners.Add([&] { ++hits; });
    SimpleEnemyHealth::OnDie.Add([&] { ++deaths; });
    // The sequence lasts two seconds, so after one the enemy is still dying when it is hit again.
    // Its health must stay at the 0 left by the first blow rather than drop to -30.
    Run(1.0);
    e.health->TakeDamage(30);
    e.Die();
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(deaths, 0);
    EXPECT_FLOAT_EQ(e.health->health(), 0.0f);
}

TEST_F(HealthTest, TwoSecondsAfterDeathTheBodyIsBackAndThePoolHasTheEnemy) {
    SpawnArena();
    Enemy& e = Walker();
    // Counted with the enemy already out: 29 of the 30 are idle, and its return must bring the
    // count back to 30.
    const size_t idle = Grunts().idleCount();
    bool bodyShownOnTheChannel = false;
    Asset<My::Scriptables::Event::AnEnemyDieEvent>("EnemyDieEvent")
        .onEnemyDie.Add([&](Enemy& dead) {
            EXPECT_EQ(&dead, &e);
            // Sampled inside the listener, because the body must be back and the effect gone by
            // the time the channel is raised; whoever takes the enemy back on that signal gets it
            // whole.
            bodyShownOnTheChannel = Body(e).activeSelf() && !Poof(e).activeSelf();
        });
    e.health->TakeDamage(100);
    // 1.9 s stops just short of the two seconds, and the 0.12 s below carries the clock to 2.02 s,
    // so the two groups of checks sit on either side of the end.
    Run(1.9);
    EXPECT_EQ(Field().Length(), 1) << "listed while it dies";
    EXPECT_TRUE(e.entity().activeSelf());
    Run(0.12);
    EXPECT_TRUE(bodyShownOnTheChannel);
    EXPECT_FALSE(e.entity().activeSelf());
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_EQ(Field().Length(), 0);
    EXPECT_EQ(Grunts().idleCount(), idle + 1);

    // Handed out again, it is whole.
    for (size_t i = 0; i < idle; ++i)
        Grunts().PutOff(Vec3(0), engine::IdentityQuat());
    // A returned enemy joins the back of the queue, so the 29 ahead of it had to go out first.
    // This hand-out finds one idle enemy and grows the pool, but the new ones queue behind it and
    // it is still the next out.
    Enemy& again = Grunts().PutOff(Vec3(0), engine::IdentityQuat());
    EXPECT_EQ(&again, &e);
    EXPECT_TRUE(again.health->isAlive());
    EXPECT_EQ(again.health->health(), 100.0f);
}

TEST_F(HealthTest, ARestartDuringTheDeathSequenceCancelsIt) {
    SpawnArena();
    Enemy& e = Walker();
    e.health->TakeDamage(100);
    Run(0.5);
    int announced = 0;
    Asset<My::Scriptables::Event::AnEnemyDieEvent>("EnemyDieEvent").onEnemyDie.Add([&](Enemy&) {
        ++announced;
    });
    // The enemy is still dying here and not yet queued, so the restart alone must account for the
    // one extra idle enemy.
    const size_t idle = Grunts().idleCount();
    Asset<My::Scriptables::Event::GlobalEvent>("OnRestart").Invoke();
    // Without the restart the sequence would have ended 1.5 s from here. Running past that moment
    // shows that it neither raises the channel nor queues the enemy a second time, which would let
    // one enemy be handed out twice.
    Run(2.0);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(Grunts().idleCount(), idle + 1) << "queued once";

    // Handed out again, it has its body back and no death effect.
    for (size_t i = 0; i < idle; ++i)
        Grunts().PutOff(Vec3(0), engine::IdentityQuat());
    Enemy& again = Get<EnemySpawnPoint>("Spawn A").SpawnEnemy(Grunts());
    // The checks below say something only if this is the enemy that was cut off in the middle of
    // dying, with its body hidden and its effect showing.
    ASSERT_EQ(&again, &e);
    EXPECT_TRUE(Body(e).activeSelf());
    EXPECT_FALSE(Poof(e).activeSelf());
    EXPECT_TRUE(again.health->isAlive());
}

// ---- the gate -----------------------------------------------------------------------------------

TEST_F(HealthTest, GateFallsAtZeroOpensTheSecondChanceAndIsRestored) {
    SpawnArena();
    GateHealth& gate = Gate();
    ASSERT_EQ(GateBar().maxValue(), 100.0f);
    std::vector<float> seen;
    int fakeLooses = 0;
    UI::LosingWindow::OnFakeLoose.Add([&] { ++fakeLooses; });
    // Three hits of 30 take 100 to 70, 40 and 10. The bar is compared after each one without
    // stepping a frame, so the gate must update it within TakeDamage.
    for (int i = 0; i < 3; ++i) {
        gate.TakeDamage(30);
        seen.push_back(gate.health());
        EXPECT_EQ(GateBar().value(), gate.health());
        EXPECT_TRUE(gate.isAlive());
    }
    EXPECT_THAT(seen, ElementsAre(70.0f, 40.0f, 10.0f));
    EXPECT_FALSE(UI::LosingWindow::FakeLost);

    // The fourth hit exceeds the 10 left. The fall, the event, the flag and the restore all happen
    // before TakeDamage returns, so a caller that reads health afterwards sees 100 and has to look
    // at FakeLost to learn of the fall.
    gate.TakeDamage(30);
    EXPECT_EQ(fakeLooses, 1);
    EXPECT_TRUE(UI::LosingWindow::FakeLost);
    EXPECT_EQ(gate.health(), 100.0f) << "every gate is restored as the second chance opens";
    EXPECT_EQ(GateBar().value(), 100.0f);
    EXPECT_TRUE(gate.isAlive()) << "the restore comes after the fall";

    // Shots still in flight while the window waits leave the mended gate whole.
    for (int i = 0; i < 4; ++i)
        gate.TakeDamage(30);
    EXPECT_EQ(fakeLooses, 1);
    EXPECT_EQ(gate.health(), 100.0f);
    EXPECT_EQ(GateBar().value(), 100.0f);
    // Once the player plays on, hits count again.
    UI::LosingWindow::FakeLost = false;
    gate.TakeDamage(30);
    EXPECT_EQ(gate.health(), 70.0f);
}

TEST_F(HealthTest, AGateWithoutALevelFrontStillOpensTheSecondChance) {
    SpawnArena();
    // Clears the gate's link to the level front, which the fall must not need in order to open the
    // window.
    Gate().levelManager.Reset();
    int fakeLooses = 0;
    UI::LosingWindow::OnFakeLoose.Add([&] { ++fakeLooses; });
    Gate().TakeDamage(150);
    EXPECT_EQ(fakeLooses, 1);
    EXPECT_TRUE(UI::LosingWindow::FakeLost);
    EXPECT_EQ(Gate().health(), 100.0f);
    auto& window = Get<UI::LosingWindow>("Losing Window");
    EXPECT_TRUE(window.IsShown());

    // Getting help plays on; giving up has no front to tell and fails on that missing reference.
    window.OnGetHelp();
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    // Getting help cleared the flag, so this hit counts and makes the gate fall a second time.
    // While the flag was set it would have been ignored.
    Gate().TakeDamage(150);
    ASSERT_TRUE(UI::LosingWindow::FakeLost);
    // The throw comes after FakeLost has been cleared, as the next line checks, so a failed
    // give-up does not leave the gate ignoring hits.
    EXPECT_THROW(window.LooseForRealXD(), engine::NullReferenceError);
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
}

TEST_F(HealthTest, TheGateLooksMoreBrokenAsItsHealthFallsAndWholeAgainWhenMended) {
    // Loaded before the arena is spawned, because the wall's JSON refers to these meshes by name.
    headless.assets().LoadTexts({
        {"Whole", R"({ "type": "Model", "parts": [ { "mesh": "cube" } ] })"},
        {"Cracked", R"({ "type": "Model", "parts": [ { "mesh": "cube" }, { "mesh": "cone" } ] })"},
        {"Broken", R"({ "type": "Model", "parts": [ { "mesh": "prism" } ] })"},
    });
    // The extra JSON starts with a comma because it is appended to a list that already has
    // entries. A stage applies when the health fraction is under its `below`: 0.70 is under
    // neither, 0.40 only under 0.67, and 0.10 under both, where the lower stage wins.
    SpawnArena(R"(, { "name": "Wall", "components": [
          { "type": "MeshRenderer", "mesh": "@Whole" },
          { "type": "GateDamageLook", "gate": "#gate", "stages": [
              { "below": 0.67, "mesh": "@Cracked" }, { "below": 0.34, "mesh": "@Broken" } ] } ] })");
    GateHealth& gate = Gate();
    auto& wall = Get<engine::MeshRenderer>("Wall");
    // A frame has to pass after each hit before the mesh is read, to give the wall time to follow
    // the gate's health.
    auto shown = [&] {
        Step();
        const engine::Mesh* m = wall.drawMesh();
        return m ? m->name() : std::string("nothing");
    };
    EXPECT_EQ(shown(), "Whole");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        gate.TakeDamage(30);
        seen.push_back(shown());
    }
    EXPECT_THAT(seen, ElementsAre("Whole", "Cracked", "Broken")); // at 70, 40 and 10 of 100
    gate.TakeDamage(30); // falls: the second chance mends it
    EXPECT_EQ(shown(), "Whole");
}

TEST_F(HealthTest, GatePartsShareTheMainGatesHealth) {
    // Damage to a part runs along its gateHealth links to the main gate and leaves the part's own
    // number alone. The 10 goes over one link and the 15 over two, so the gate drops from 100 to
    // 75 while both towers keep their 50.
    SpawnArena(R"(, { "name": "Left Tower", "components": [
          { "type": "BoxCollider", "size": [1, 2, 1] },
          { "type": "GateHealth", "gateHealth": "#gate", "_health": 50 } ] },
        { "name": "Right Tower", "components": [
          { "type": "GateHealth", "gateHealth": "#gate", "_health": 50 } ] })");
    // The right tower passes through the left one; fixed up here, since ids name components.
    Gate("Right Tower").gateHealth = &Gate("Left Tower");
    Gate("Left Tower").TakeDamage(10);
    Gate("Right Tower").TakeDamage(15);
    EXPECT_EQ(Gate().health(), 75.0f);
    EXPECT_EQ(GateBar().value(), 75.0f);
    EXPECT_EQ(Gate("Left Tower").health(), 50.0f);
    EXPECT_EQ(Gate("Right Tower").health(), 50.0f);
}

// The chain runs A, B, C and back to B, so the loop does not include the gate that was hit; a
// search that only watched for its starting gate would never end. The error names the first gate
// met twice, Part B. Nothing is thrown, and the links are followed to their end before any health
// changes.
TEST_F(HealthTest, LoopingGateChainIsAnAuthoringErrorAndDealsNoDamage) {
    SpawnArena(R"(, { "name": "Part A", "components": [ { "type": "GateHealth" } ] },
        { "name": "Part B", "components": [ { "type": "GateHealth" } ] },
        { "name": "Part C", "components": [ { "type": "GateHealth" } ] })");
    GateHealth &a = Gate("Part A"), &b = Gate("Part B"), &c = Gate("Part C");
    a.gateHealth = &b;
    b.gateHealth = &c;
    c.gateHealth = &b;
    a.TakeDamage(40);
    EXPECT_EQ(a.health(), 100.0f);
    EXPECT_EQ(b.health(), 100.0f);
    EXPECT_EQ(c.health(), 100.0f);
    EXPECT_THAT(Errors(), ElementsAre("The gate chain from Part A loops back to Part B and reaches "
                                      "no gate that takes its own damage"));
}

TEST_F(HealthTest, GateChainWithAMissingLinkFailsBeforeAnyDamage) {
    SpawnArena(R"(, { "name": "Loose Part", "components": [ { "type": "GateHealth" } ] })");
    GateHealth& part = Gate("Loose Part");
    // An unset link throws, where a loop only logs an error; in both cases the part's health stays
    // as it was.
    EXPECT_THROW(part.TakeDamage(10), engine::NullReferenceError);
    EXPECT_EQ(part.health(), 100.0f);
}

TEST_F(HealthTest, ShakeBoundToTheGatesHitAlwaysStartsFromTheFirstPosition) {
    // The second argument adds JSON to the gate itself, binding its OnHit to its own Shake method
    // with the door as the argument. Invoking OnHit therefore tests the binding as well as the
    // shake.
    SpawnArena(R"(, { "name": "Gate Door", "id": "door", "position": [2, 1, 12] })",
               R"(, "OnHit": [ { "target": "#gate", "method": "Shake", "arg": "#door" } ])");
    engine::Entity& door = Find("Gate Door");
    Gate().OnHit.Invoke();
    EXPECT_TRUE(engine::Tweens::IsTweening(door.transform()));
    EXPECT_EQ(Gate().gatePos, Vec3(2, 1, 12));
    Run(0.5);
    // Moves the door away after gatePos was stored by the first shake. Had Shake read the position
    // afresh each time, the second one would start from (5, 5, 5).
    door.transform().SetPosition(Vec3(5, 5, 5));
    Gate().OnHit.Invoke();
    // Checked before any frame runs, so Shake itself must put the door back rather than leave that
    // to the tween.
    EXPECT_EQ(door.transform().position(), Vec3(2, 1, 12));
    Run(0.5);
    EXPECT_LT(glm::distance(door.transform().position(), Vec3(2, 1, 12)), 1e-4f);
}

TEST_F(HealthTest, HealthBarTakesTheCamerasRotationOnceWhenSwitchedOn) {
    SpawnArena(R"(, { "name": "Health Bar", "active": false, "components": [
        { "type": "HealthBarLookAtPlayer" } ] })");
    engine::Ref<engine::Entity> camera = headless.Spawn("Camera", R"({ "name": "Camera",
        "rotation": [40, 10, 0], "components": [ { "type": "Camera" }, { "type": "MainCamera" } ] })");
    engine::Entity& bar = Find("Health Bar");
    // The camera was spawned while the bar was still inactive, so it is there to be read when the
    // bar is switched on.
    bar.SetActive(true);
    // A copy, not a reference, so turning the camera below does not change what the bar is
    // compared with.
    const engine::Quat facing = camera->transform().rotation();
    // A quaternion and its negative describe the same rotation, hence the absolute value; a dot
    // product of nearly 1 means the two agree.
    EXPECT_GT(std::abs(glm::dot(bar.transform().rotation(), facing)), 1.0f - 1e-6f);
    camera->transform().SetEulerAngles(Vec3(0, 90, 0));
    Step(1, kFrame);
    EXPECT_GT(std::abs(glm::dot(bar.transform().rotation(), facing)), 1.0f - 1e-6f);
}

} // namespace
