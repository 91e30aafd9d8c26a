// What the losing window shows in each state: the second chance with its two choices, the lost
// level once the player gives up and its restart once the loss is reported, and the look kept
// while the window fades out after help; the gate's bar hidden while the second chance is open.
#include "tests/flow/GameSceneFixture.h"

#include "enemies/GateHealth.h"
#include "engine/ui/Canvas.h"

using namespace flow_test;

namespace {

class LosingLooks : public GameSceneTest {
protected:
    bool Active(const char* name) {
        engine::Entity* e = FindEntity(name);
        return e && e->activeInHierarchy();
    }
    engine::Canvas& GateBar() {
        auto* gate = levels()
                         .CurrentLevel()
                         ->entity()
                         .GetComponentInChildren<My::Characters::Enemy::GateHealth>();
        return *gate->entity().GetComponentInChildren<engine::Canvas>();
    }
};

TEST_F(LosingLooks, GivingUpTurnsTheSecondChanceIntoTheLostLevel) {
    Boot(true);
    StepSeconds(1);
    GateFalls();
    StepSeconds(kLosingReady);
    EXPECT_TRUE(Active("Get Help Button"));
    EXPECT_TRUE(Active("Give Up Button"));
    EXPECT_FALSE(Active("Losing Restart Button")) << "no restart while the pause holds";
    EXPECT_FALSE(GateBar().enabled()) << "the refilled bar stays out of sight";

    Tap(Button("Give Up Button"));
    Step();
    EXPECT_FALSE(Active("Get Help Button")) << "the choice is made: it goes at once";
    EXPECT_TRUE(Active("Lost Title"));
    EXPECT_FALSE(Active("Losing Restart Button")) << "not before the level reports its loss";
    EXPECT_TRUE(GateBar().enabled());
    int failures = 0;
    levels().OnLevelNotPassed.Add([&] { ++failures; });
    StepSeconds(1.5); // the level reports its loss and the window shows again
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(ui().LosingWindow().IsShown());
    EXPECT_TRUE(Active("Losing Restart Button"));
}

TEST_F(LosingLooks, GettingHelpFadesOutWithTheSecondChanceStillShown) {
    Boot(true);
    StepSeconds(1);
    GateFalls();
    StepSeconds(kLosingReady);
    Tap(Button("Get Help Button"));
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    EXPECT_FALSE(ui().LosingWindow().IsShown());
    Step(5);
    EXPECT_TRUE(Active("Get Help Button")) << "no flash of the lost level while it fades";
    EXPECT_FALSE(Active("Losing Restart Button"));
    EXPECT_TRUE(GateBar().enabled());
}

} // namespace
