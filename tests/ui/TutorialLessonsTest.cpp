/*
 * Plays the tutorial's lessons in a headless game and checks what opens, what closes and what gets
 * reported. The fixture spawns an inactive tutorial below a root that carries a counting wave.
 * Start() hands that wave over and calls Init(); ReleaseFire() and Merge() then raise the events
 * that end lessons one and two. Between lessons the tests step the clock, because an overlay has
 * to shrink before the next one opens.
 */
#include "tests/flow/GameFixture.h"

#include "enemies/IEnemyWave.h"
#include "engine/input/InputValue.h"
#include "framework/GlobalEvent.h"
#include "ui/input/Input_SO.h"
#include "ui/tutorial/MainMechanichsTutorial.h"

#include <gmock/gmock.h>

namespace tutorial_test {

// A wave that only counts its completions.
class CountingWave : public My::Gameplay::Waves::IEnemyWave {
public:
    // Raised by Win(), which SetUp() hooks to the wave's OnConditionComplete.
    int completions = 0;
    void OnStartWave() override {}
    void OnEnd() override {}
    void Win() override { ++completions; }
};

} // namespace tutorial_test

HG_COMPONENT(tutorial_test::CountingWave) {
    t.Base<My::Gameplay::Waves::IEnemyWave>();
}

namespace {

using My::Tutorial::MainMechanichsTutorial;
// 1/64 is exact in binary floating point, so summed steps do not drift: 0.5 s is 32 of them.
constexpr float kDt = 1.0f / 64;

class TutorialLessonsTest : public flow_test::GameTest {
protected:
    void SetUp() override {
        LoadGameAssets({"input"});
        // Loaded before the spawn, whose text refers to it as "@Merges"; Merge() finds the same
        // asset by name.
        world().assets().LoadText("Merges", R"({ "type": "GlobalEvent" })");
        root = headless.Spawn("Tutorial", R"({ "name": "Tutorial Root",
            "components": [ { "type": "CountingWave", "id": "wave" } ],
            "children": [ { "name": "Tutorial", "id": "tutorialEntity", "active": false,
                "components": [ { "type": "MainMechanichsTutorial", "id": "tutorial",
                    "step1Holder": "#s1", "step2Holder": "#s2", "step3Holder": "#s3",
                    "inputs": "@Input_SO", "superHeroMerger": "@Merges" } ],
                "children": [ { "name": "Step 1", "id": "s1" }, { "name": "Step 2", "id": "s2" },
                              { "name": "Step 3", "id": "s3" } ] } ] })");
        wave = root->GetComponent<tutorial_test::CountingWave>();
        // Without this hook a completed condition would leave the count at 0, and the last test
        // could not notice it.
        wave->OnConditionComplete.Add<&tutorial_test::CountingWave::Win>(wave);
        Step();
    }
    MainMechanichsTutorial& Tutorial() {
        return *root->FindChild("Tutorial")->GetComponent<MainMechanichsTutorial>();
    }
    engine::Entity& Holder(const char* name) {
        return *root->FindChild("Tutorial")->FindChild(name);
    }
    // Invokes the action's cancelled event directly, with an empty value, so no pointer or key has
    // to be pressed first.
    void ReleaseFire() {
        auto& fire = My::Scriptables::Input_SO::instance->inputs->Gameplay().Fire();
        engine::CallbackContext ctx(fire, nullptr, engine::InputActionPhase::Cancelled,
                                    engine::InputValue{}, 0, 0);
        fire.cancelled.Invoke(ctx);
    }
    void Merge() { world().assets().Find<My::Scriptables::Event::GlobalEvent>("Merges")->Invoke(); }
    // Keeps the recorded order. rfind() from position 0 can match at the start only, which makes
    // it a prefix test.
    std::vector<std::string> TutorialReports() {
        std::vector<std::string> out;
        for (const auto& e : kit().events())
            if (e.name.rfind("tutorial: ", 0) == 0) out.push_back(e.name);
        return out;
    }
    void Start() {
        Tutorial().SetEnemyWave(engine::Ref<My::Gameplay::Waves::IEnemyWave>(wave));
        Tutorial().Init();
    }

    engine::Ref<engine::Entity> root;
    tutorial_test::CountingWave* wave = nullptr;
};

TEST_F(TutorialLessonsTest, AReleaseBeforeInitDoesNothingAndTheFirstAfterEndsLessonOne) {
    ReleaseFire();
    EXPECT_FALSE(root->FindChild("Tutorial")->activeSelf());
    Start();
    EXPECT_TRUE(root->FindChild("Tutorial")->activeSelf());
    EXPECT_EQ(Tutorial().openLesson(), 0);
    EXPECT_TRUE(Holder("Step 1").activeSelf());
    StepSeconds(0.5, kDt);
    EXPECT_NEAR(Holder("Step 1").transform().localScale().x, 1, 1e-3) << "the overlay popped up";

    ReleaseFire();
    EXPECT_EQ(Tutorial().openLesson(), -1) << "between lessons until the overlay has shrunk";
    // The two waits bracket the shrink: still running 0.25 s after the release, over by 0.55 s.
    StepSeconds(0.25, kDt);
    EXPECT_EQ(Tutorial().openLesson(), -1) << "lesson 2 waits for the shrink";
    EXPECT_FLOAT_EQ(Holder("Step 2").transform().localScale().x, 0) << "hidden since creation";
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
    Merge();
    ReleaseFire();
    StepSeconds(0.6, kDt);
    ASSERT_EQ(Tutorial().openLesson(), 1);
    // A merge remembered from lesson one would have a full second to end lesson two here.
    StepSeconds(1.0, kDt);
    EXPECT_EQ(Tutorial().openLesson(), 1) << "only a merge after lesson 2 opened ends it";
    Merge();
    EXPECT_EQ(Tutorial().openLesson(), -1);
    EXPECT_THAT(TutorialReports(), ::testing::ElementsAre("tutorial: step_name - Tap To Shoot",
                                                          "tutorial: step_name - Shoot At Hero"));
}

TEST_F(TutorialLessonsTest, AdvancingPastTheLastLessonDoesNothing) {
    Start();
    // Jumps to the last step without playing the lessons. The action is pointed at, not called, so
    // the count must stay 0.
    Tutorial().currentAction = &MainMechanichsTutorial::SpawnEnemy;
    Tutorial().OnStepComplete();
    EXPECT_EQ(Tutorial().currentAction, &MainMechanichsTutorial::SpawnEnemy);
    EXPECT_EQ(wave->completions, 0);
}

} // namespace
