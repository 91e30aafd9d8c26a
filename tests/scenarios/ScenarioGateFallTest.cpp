#include "tests/support/ScenarioFixture.h"

#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemyWavesManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "ui/windows/LosingWindow.h"

#include <gmock/gmock.h>

using engine::Vec3;
using testing_support::ScenarioTest;

namespace {

// The gate holds two bullets. It falls; the second chance pauses the field; the player gets help
// and plays on with a full gate and a cleared field; the gate falls again, and the player gives up.
TEST_F(ScenarioTest, GateFallsThePlayerGetsHelpThenGivesUp) {
    // A long random wave, so that spawning goes on after the first fall.
    StartGame([](nlohmann::json& level) {
        auto& random = Node(level, "Waves")["children"][1]["components"][0];
        random["deleayBetweenSpawns"] = 2.0;
        random["enemiesCount"] = 15;
        random["settings"][0]["quantity"] = 12;
    });
    auto& gate = Gate();
    gate._health = 60;
    gate.SetDefault();
    auto& manager = *InLevel("Waves").GetComponent<My::Gameplay::Waves::EnemyWavesManager>();
    int fakeLooses = 0;
    UI::LosingWindow::OnFakeLoose.Add([&] { ++fakeLooses; });

    ASSERT_TRUE(StepUntilFallen(90.0));
    EXPECT_EQ(fakeLooses, 1);
    EXPECT_EQ(gate.health(), 60.0f) << "restored as the second chance opens";
    Run(0.7);
    EXPECT_TRUE(ui().LosingWindow().IsShown());
    EXPECT_FALSE(ui().GameWindow().IsShown());

    // Paused: nobody moves, nobody shoots, nothing spawns.
    std::vector<Vec3> held;
    for (const auto& e : Field().activeEnemies)
        held.push_back(e->transform().position());
    const int onField = Field().Length();
    const float gateNow = gate.health();
    Run(5.0);
    ASSERT_EQ(Field().Length(), onField);
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_LT(glm::distance(Field().activeEnemies[i]->transform().position(), held[i]), 0.05f);
    EXPECT_EQ(gate.health(), gateNow);
    EXPECT_EQ(losses, 0);

    // Get help: the restart that comes with it clears the field; the gate is full and the
    // random wave goes on spawning.
    Tap(Button("Get Help Button"));
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    EXPECT_EQ(Field().Length(), 0);
    EXPECT_EQ(gate.health(), 60.0f);
    Run(0.7);
    EXPECT_TRUE(ui().GameWindow().IsShown());
    EXPECT_FALSE(ui().LosingWindow().IsShown());
    ASSERT_TRUE(StepUntil([&] { return Field().Length() > 0; }, 10.0)) << "spawning goes on";

    // The gate falls again and the player gives up: the level is lost a second later.
    ASSERT_TRUE(StepUntilFallen(90.0));
    EXPECT_EQ(fakeLooses, 2);
    Run(0.7);
    const std::string running = manager.currentEnemyWaves->entityName();
    Tap(Button("Give Up Button"));
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    Run(0.9);
    EXPECT_EQ(losses, 0);
    Run(0.2);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    Run(0.7);
    EXPECT_TRUE(ui().LosingWindow().IsShown()) << "now for the real loss";
    EXPECT_FALSE(InLevel("Waves").FindChild(running.c_str())->activeSelf())
        << "the losing channel ended the running wave";
    const int left = Field().Length();
    Run(10.0);
    EXPECT_LE(Field().Length(), left) << "nothing more spawns";
}

} // namespace
