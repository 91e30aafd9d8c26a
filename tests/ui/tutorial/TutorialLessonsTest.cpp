/*
 * Drives a three-lesson tutorial without real input: the tests fire the input, merge and
 * enemy-death events themselves, then step time and look at which lesson is open. Each lesson ends
 * on its own event, its overlay shrinks, and only then does the next lesson open or, after the
 * last, the wave complete. One fixture supplies the assets, the entity tree and the event helpers.
 * One set of tests puts a counting wave around the tutorial to check single lessons, the other the
 * real wave to check what is stored between runs. Assets must be loaded before a tree is spawned.
 */
#include "tests/flow/GameFixture.h"

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/AnEnemyDieEvent.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemyWaveMainMechanichTutorial.h"
#include "enemies/IEnemyWave.h"
#include "engine/input/InputValue.h"
#include "flow/Level.h"
#include "heroes/SuperHeroMerger.h"
#include "ui/input/Input_SO.h"
#include "ui/tutorial/MainMechanichsTutorial.h"

#include <gmock/gmock.h>

namespace tutorial_test {

// A wave that only counts its completions.
class CountingWave : public My::Gameplay::Waves::IEnemyWave {
public:
    int completions = 0;
    void OnStart() override {}
    void OnEnd() override {}
    void Win() override { ++completions; }
};

} // namespace tutorial_test

// Makes the wave a component type that carries its interface as a base, which the tests rely on
// when they name it in JSON and hand it over as an IEnemyWave.
HG_COMPONENT(tutorial_test::CountingWave) {
    t.Base<My::Gameplay::Waves::IEnemyWave>();
}

namespace {

using My::Characters::Enemy::Enemy;
using My::Gameplay::Waves::EnemyWaveMainMechanichTutorial;
using My::Tutorial::MainMechanichsTutorial;
using testing::ElementsAre;
// A power of two, so the step is exact in binary and adding it up brings no rounding drift: 0.5 s
// is 32 steps and 0.25 s is 16.
constexpr float kDt = 1.0f / 64;

constexpr const char* kTapToShoot = "tutorial: step_name - Tap To Shoot";
constexpr const char* kShootAtHero = "tutorial: step_name - Shoot At Hero";
constexpr const char* kAttacking = "tutorial: step_name - Attacking";

// The tutorial's entity with its three overlays and its spawn point, under a root that carries
// `waveJson` (a component with the id "wave").
std::string TutorialTree(const std::string& waveJson, bool tutorialActive) {
    // A "#" value points at an id inside this tree and an "@" value at an asset by name, so the
    // ids "level", "wave", "manager", "spawn" and "tutorialEntity" must stay in step with the JSON
    // that callers pass in. The three step holders start inactive, which lets a test tell an
    // opened lesson by its holder alone.
    return R"({ "name": "Tutorial Root", "components": [ { "type": "Level", "id": "level" }, )" +
           waveJson + R"( ],
        "children": [
          { "name": "Front", "components": [ { "type": "CostomLevelManager", "id": "front",
              "level": "#level" } ] },
          { "name": "Manager", "active": false, "components": [ { "type": "EnemyWavesManager",
              "id": "manager", "costomLevelManager": "#front" } ] },
          { "name": "Pool", "components": [ { "type": "SpawnEnemiesOnAwake",
              "enemyPooling_SO": "@LessonEnemies" } ] },
          { "name": "Spawn Point", "id": "spawnPoint", "position": [3, 0, 12],
            "components": [ { "type": "EnemySpawnPoint", "id": "spawn" } ] },
          { "name": "Tutorial", "id": "tutorialEntity", "active": )" +
           std::string(tutorialActive ? "true" : "false") + R"(,
            "components": [ { "type": "MainMechanichsTutorial", "id": "tutorial",
              "step1Holder": "#s1", "step2Holder": "#s2", "step3Holder": "#s3",
              "inputs": "@Input_SO", "superHeroMerger": "@Merger",
              "enemyPooling": "@LessonEnemies", "enemySpawnPoint": "#spawn",
              "enemyDieEvent": "@LessonDeaths" } ],
            "children": [ { "name": "Step 1", "id": "s1", "active": false },
                          { "name": "Step 2", "id": "s2", "active": false },
                          { "name": "Step 3", "id": "s3", "active": false } ] } ] })";
}

class TutorialFixture : public flow_test::GameTest {
protected:
    // Registration has to come before the first spawn, because the tree names CountingWave as a
    // type in its JSON.
    TutorialFixture() { engine::RegisterType<tutorial_test::CountingWave>(); }
    // Must run before a tree is spawned, since the tree refers to these assets by name. The pool
    // comes last because it refers to the enemy template, the death channel and the field loaded
    // above it. The tutorial and the pool share the one death channel, so a death announced there
    // reaches the lesson whichever enemy it names.
    void LoadAssets() {
        LoadGameAssets({"input"});
        auto& db = world().assets();
        db.LoadText("Merger", R"({ "type": "SuperHeroMerger" })");
        db.LoadText("LessonDeaths", R"({ "type": "AnEnemyDieEvent" })");
        db.LoadText("LessonField", R"({ "type": "ActiveEnemiesContainer_SO" })");
        db.LoadText("LessonEnemy", R"({ "name": "Lesson Enemy",
            "components": [ { "type": "Enemy" }, { "type": "NavMeshAgent" } ] })");
        db.LoadText("LessonEnemies", R"({ "type": "EnemyPooling_SO",
            "enemyTemplates": ["$LessonEnemy"], "enemyDieEvent": "@LessonDeaths",
            "activeEnemiesContainer": "@LessonField" })");
    }

    // Dereferences the lookup unchecked, so the root must be spawned and the name must match the
    // tree exactly.
    engine::Entity& Child(const char* name) { return *root->FindChild(name); }
    MainMechanichsTutorial& Tutorial() {
        return *Child("Tutorial").GetComponent<MainMechanichsTutorial>();
    }
    engine::Entity& Holder(const char* name) { return *Child("Tutorial").FindChild(name); }
    My::Scriptables::Container::ActiveEnemiesContainer_SO& Field() {
        return world().assets().Get<My::Scriptables::Container::ActiveEnemiesContainer_SO>(
            "LessonField");
    }
    My::Scriptables::Pooling::EnemyPooling_SO& Pool() {
        return world().assets().Get<My::Scriptables::Pooling::EnemyPooling_SO>("LessonEnemies");
    }

    // Calls the fire action's cancelled listeners directly with a hand-built context, so no device
    // or pointer is involved. With no listener attached, the call has no effect on the tutorial,
    // which is how the tests check that a lesson has let go of the action.
    void ReleaseFire() {
        auto& fire = My::Scriptables::Input_SO::instance->inputs->Gameplay().Fire();
        engine::CallbackContext ctx(fire, nullptr, engine::InputActionPhase::Cancelled,
                                    engine::InputValue{}, 0, 0);
        fire.cancelled.Invoke(ctx);
    }
    void Merge() {
        world().assets().Get<My::Scriptables::Managers::SuperHeroMerger>("Merger").OnMerge.Invoke();
    }
    // The die channel's announcement of `enemy`, as a finished death makes it.
    void AnnounceDeath(Enemy& enemy) {
        world()
            .assets()
            .Get<My::Scriptables::Event::AnEnemyDieEvent>("LessonDeaths")
            .onEnemyDie.Invoke(enemy);
    }
    // Lessons 1 and 2 done through their actions; lesson 3 has opened.
    void PassFirstTwoLessons() {
        // Each wait must outlast the hand-over between lessons. Other tests here find the next
        // lesson still closed 0.45 s after the action and open by 0.55 s, so 0.6 s is enough.
        // Without the first wait the merge would arrive before lesson 2 listens and would be lost.
        ReleaseFire();
        StepSeconds(0.6, kDt);
        Merge();
        StepSeconds(0.6, kDt);
    }
    // Gathers the reports sent since the test began, not just the new ones, so expectations grow
    // from call to call. A name counts only when the prefix stands at position 0. Each call also
    // checks that every such report has the Start status, without stopping the test on a mismatch.
    std::vector<std::string> TutorialReports() {
        std::vector<std::string> out;
        for (const auto& e : kit().events())
            if (e.name.rfind("tutorial: ", 0) == 0) {
                EXPECT_EQ(e.status, engine::sdk::ProgressionStatus::Start) << e.name;
                out.push_back(e.name);
            }
        return out;
    }

    engine::Ref<engine::Entity> root;
};

class TutorialLessonsTest : public TutorialFixture {
protected:
    void SetUp() override {
        LoadAssets();
        // Spawned with the tutorial entity inactive, so that the tests can see Init switch it on.
        root = headless.Spawn("Tutorial",
                              TutorialTree(R"({ "type": "CountingWave", "id": "wave" })", false));
        wave = root->GetComponent<tutorial_test::CountingWave>();
        // Subscribes Win to the wave's own completion event, so each firing adds one to the count.
        // A tutorial that completed the wave twice would show up as 2.
        wave->OnConditionComplete.Add<&tutorial_test::CountingWave::Win>(wave);
        Step();
    }
    // The wave is handed over before Init, so the tutorial already knows what to complete when its
    // first lesson opens.
    void Start() {
        Tutorial().SetEnemyWave(engine::Ref<My::Gameplay::Waves::IEnemyWave>(wave));
        Tutorial().Init();
    }

    tutorial_test::CountingWave* wave = nullptr;
};

TEST_F(TutorialLessonsTest, AReleaseBeforeInitDoesNothingAndTheFirstAfterEndsLessonOne) {
    ReleaseFire();
    EXPECT_FALSE(Child("Tutorial").activeSelf());
    Start();
    EXPECT_TRUE(Child("Tutorial").activeSelf());
    EXPECT_EQ(Tutorial().openLesson(), 0);
    EXPECT_TRUE(Holder("Step 1").activeSelf());
    // Lets the overlay's growth finish; the scale is compared with a small tolerance because it is
    // animated.
    StepSeconds(0.5, kDt);
    EXPECT_NEAR(Holder("Step 1").transform().localScale().x, 1, 1e-3) << "the overlay popped up";

    ReleaseFire();
    EXPECT_EQ(Tutorial().openLesson(), -1) << "between lessons until the overlay has shrunk";
    StepSeconds(0.25, kDt);
    EXPECT_EQ(Tutorial().openLesson(), -1) << "lesson 2 waits for the shrink";
    EXPECT_FLOAT_EQ(Holder("Step 2").transform().localScale().x, 0) << "hidden since creation";
    // Brings the wait since the release to 0.55 s, past the end of the shrink; at 0.25 s the next
    // lesson was still closed.
    StepSeconds(0.3, kDt);
    EXPECT_FALSE(Holder("Step 1").activeSelf());
    EXPECT_TRUE(Holder("Step 2").activeSelf());
    EXPECT_EQ(Tutorial().openLesson(), 1);

    ReleaseFire(); // the fire listener is gone: no effect on lesson 2
    StepSeconds(1.0, kDt);
    EXPECT_EQ(Tutorial().openLesson(), 1);
}

TEST_F(TutorialLessonsTest, AMergeDuringLessonOneDoesNotEndLessonTwo) {
    Start();
    // Comes while lesson 1 is open, so nothing should be listening for merges yet. The extra
    // second spent in lesson 2 below shows that the early merge was not remembered and applied
    // late.
    Merge();
    ReleaseFire();
    StepSeconds(0.6, kDt);
    ASSERT_EQ(Tutorial().openLesson(), 1);
    StepSeconds(1.0, kDt);
    EXPECT_EQ(Tutorial().openLesson(), 1) << "only a merge after lesson 2 opened ends it";
    Merge();
    EXPECT_EQ(Tutorial().openLesson(), -1);
    Merge(); // its listener is gone
    StepSeconds(0.6, kDt);
    EXPECT_EQ(Tutorial().openLesson(), 2);
}

TEST_F(TutorialLessonsTest, TheStepReportsArriveInOrderEachWhenItsLessonOpens) {
    Start();
    EXPECT_THAT(TutorialReports(), ElementsAre(kTapToShoot));
    ReleaseFire();
    // The two waits add up to 0.6 s and bracket the hand-over: no new report at 0.45 s, the second
    // one by 0.6 s. A report sent at the action instead of at the opening would fail the first
    // check.
    StepSeconds(0.45, kDt);
    EXPECT_THAT(TutorialReports(), ElementsAre(kTapToShoot)) << "not before the shrink ends";
    StepSeconds(0.15, kDt);
    EXPECT_THAT(TutorialReports(), ElementsAre(kTapToShoot, kShootAtHero));
    Merge();
    StepSeconds(0.6, kDt);
    EXPECT_THAT(TutorialReports(), ElementsAre(kTapToShoot, kShootAtHero, kAttacking));
    // Picks the enemy that lesson 3 put on the field. An empty list becomes a null pointer, so the
    // assertion stops the test instead of an index past the end.
    Enemy* any = Field().activeEnemies.empty() ? nullptr : Field().activeEnemies[0].Get();
    ASSERT_NE(any, nullptr);
    AnnounceDeath(*any);
    StepSeconds(1.0, kDt);
    EXPECT_THAT(TutorialReports(), ElementsAre(kTapToShoot, kShootAtHero, kAttacking))
        << "the end of the tutorial reports nothing more";
}

TEST_F(TutorialLessonsTest, LessonThreeBringsAnEnemyAndAnyEnemysDeathCompletesTheWave) {
    Start();
    PassFirstTwoLessons();
    ASSERT_EQ(Tutorial().openLesson(), 2);
    EXPECT_TRUE(Holder("Step 3").activeSelf());
    EXPECT_FALSE(Holder("Step 2").activeSelf());

    // The lesson's own enemy came onto the field at the spawn point.
    ASSERT_EQ(Field().activeEnemies.size(), 1u);
    Enemy& lessonEnemy = *Field().activeEnemies[0];
    EXPECT_EQ(lessonEnemy.transform().position(), engine::Vec3(3, 0, 12));

    // Another enemy's death ends the lesson just as well.
    Enemy& other = Pool().PutOff({0, 0, 0}, engine::IdentityQuat());
    AnnounceDeath(other);
    EXPECT_EQ(Tutorial().openLesson(), -1);
    EXPECT_EQ(wave->completions, 0) << "the wave completes once the overlay has shrunk";
    // Checks both sides of the shrink: no completion after 0.45 s, exactly one after 0.55 s.
    StepSeconds(0.45, kDt);
    EXPECT_EQ(wave->completions, 0);
    StepSeconds(0.1, kDt);
    EXPECT_EQ(wave->completions, 1);
    EXPECT_FALSE(Holder("Step 3").activeSelf());

    AnnounceDeath(lessonEnemy); // the lesson's listener is gone
    StepSeconds(1.0, kDt);
    EXPECT_EQ(wave->completions, 1);
    EXPECT_EQ(Tutorial().openLesson(), -1);
}

TEST_F(TutorialLessonsTest, AnEnemyDeathBeforeLessonThreeEndsNothing) {
    Start();
    Enemy& early = Pool().PutOff({0, 0, 0}, engine::IdentityQuat());
    // One death falls in lesson 1 and another, below, in lesson 2. Neither may skip a lesson or be
    // saved up for lesson 3, which therefore stays open through the last two seconds with no
    // completion.
    AnnounceDeath(early);
    ReleaseFire();
    StepSeconds(0.6, kDt);
    AnnounceDeath(Pool().PutOff({0, 0, 0}, engine::IdentityQuat()));
    StepSeconds(0.6, kDt);
    EXPECT_EQ(Tutorial().openLesson(), 1);
    Merge();
    StepSeconds(0.6, kDt);
    EXPECT_EQ(Tutorial().openLesson(), 2);
    StepSeconds(2.0, kDt);
    EXPECT_EQ(wave->completions, 0);
}

TEST_F(TutorialLessonsTest, AdvancingPastTheLastLessonDoesNothing) {
    Start();
    // Puts the tutorial straight at its last action without playing through the lessons.
    // Completing a step from there must leave the member pointer as it is, not move on to some
    // further action, and must not complete the wave.
    Tutorial().currentAction = &MainMechanichsTutorial::SpawnEnemy;
    Tutorial().OnStepComplete();
    EXPECT_EQ(Tutorial().currentAction, &MainMechanichsTutorial::SpawnEnemy);
    EXPECT_EQ(wave->completions, 0);
}

// The real tutorial wave around the real tutorial, on one preference store: the first run
// teaches and stores that it did; every later run skips the lessons.
class TutorialWaveTest : public TutorialFixture {
protected:
    // Spawns nothing, so that a test can spawn the level more than once on the same assets and
    // preferences.
    void SetUp() override { LoadAssets(); }

    // Replaces the level with a fresh one while assets, preferences and sent reports live on, as
    // between two plays. The step after Destroy lets the old tree go before one with the same
    // names appears. On the first call root is empty and that part is skipped.
    void SpawnLevel() {
        if (root) {
            world().Destroy(*root);
            Step();
        }
        root =
            headless.Spawn("Tutorial", TutorialTree(R"({ "type": "EnemyWaveMainMechanichTutorial",
            "id": "wave", "enemyWaves": "#manager", "MainMechanichsTutorial": "#tutorialEntity",
            "spawnPoint": "#spawn", "enemyPooling": "@LessonEnemies" })",
                                                    true));
        // Each new root needs its own subscription, while the count belongs to the fixture and
        // adds up over the levels spawned.
        root->GetComponent<Level>()->OnLevelCompleted.Add([this] { ++wins; });
        Step();
    }
    EnemyWaveMainMechanichTutorial& Wave() {
        return *root->GetComponent<EnemyWaveMainMechanichTutorial>();
    }

    int wins = 0;
};

TEST_F(TutorialWaveTest, AFinishedTutorialIsStoredAndNeverRunsAgain) {
    SpawnLevel();
    Wave().OnStart();
    ASSERT_EQ(Tutorial().openLesson(), 0);
    PassFirstTwoLessons();
    ASSERT_EQ(Tutorial().openLesson(), 2);
    EXPECT_FALSE(prefs().HasKey("Tutorial")) << "stored only when the tutorial ends";
    // Index 0 is the enemy that lesson 3 placed; the assertion on the open lesson above comes
    // first because the field could otherwise be empty.
    AnnounceDeath(*Field().activeEnemies[0]);
    StepSeconds(0.6, kDt);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(prefs().GetString("Tutorial"), "Tutorial");
    // The baseline for the second run. Reports pile up over both runs, so an unchanged total of 3
    // shows that no lesson reported again.
    const size_t reports = TutorialReports().size();
    EXPECT_EQ(reports, 3u);

    // The next time the level is played: no lesson opens, the wave's own enemy comes, and its
    // death wins at once.
    SpawnLevel();
    Wave().OnStart();
    StepSeconds(0.2, kDt);
    EXPECT_EQ(Tutorial().openLesson(), -1);
    for (const char* step : {"Step 1", "Step 2", "Step 3"})
        EXPECT_FALSE(Holder(step).activeSelf()) << step;
    EXPECT_EQ(TutorialReports().size(), reports);
    // With the lessons skipped, neither action may open a lesson or add a win; wins stays at the 1
    // from the first run.
    ReleaseFire();
    Merge();
    StepSeconds(1.0, kDt);
    EXPECT_EQ(Tutorial().openLesson(), -1) << "the lessons' actions do nothing either";
    EXPECT_EQ(wins, 1);
    // The field asset is shared by both runs, so a size of one also shows that nothing from the
    // first run is still listed beside the new enemy. Its position is the spawn point's in the
    // tree.
    ASSERT_EQ(Field().activeEnemies.size(), 1u);
    EXPECT_EQ(Field().activeEnemies[0]->transform().position(), engine::Vec3(3, 0, 12));
}

} // namespace
