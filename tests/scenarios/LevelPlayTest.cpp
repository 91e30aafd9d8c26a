// The authored levels played headless: enemies come in waves and walk on the baked ground to
// the gate; killing them wins the level, letting them batter the gate loses it.
#include "tests/scenarios/ScenarioFixture.h"

#include "engine/navigation/NavMeshSurface.h"

#include <gmock/gmock.h>

using namespace scenarios;

namespace {

TEST_F(ScenarioTest, EnemiesSpawnAndWalkToTheGate) {
    Boot();
    ASSERT_TRUE(levels().CurrentLevel());
    EXPECT_EQ(LevelRoot().name(), "Level 1");
    auto* surface = LevelRoot().GetComponent<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->baked()) << surface->Describe();

    ASSERT_TRUE(StepUntil([&] { return !LiveEnemies().empty(); }, 8)) << "nobody came";
    Enemy& first = *LiveEnemies().front();
    const engine::Vec3 start = first.transform().position();
    StepSeconds(3, kFrame);
    const engine::Vec3 later = first.transform().position();
    const engine::Vec3 gate = Gate().transform().position();
    EXPECT_LT(glm::distance(later, gate), glm::distance(start, gate) - 3.0f)
        << "from " << start.x << "," << start.z << " to " << later.x << "," << later.z;
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(ScenarioTest, KillingEveryEnemyThatComesWinsTheLevel) {
    // A player who has seen the tutorial: its wave brings one more enemy instead of the lessons.
    engine::Prefs::Current().SetString("Tutorial", "Tutorial");
    Boot();
    int won = 0, lost = 0;
    levels().OnLevelCompleted.Add([&] { ++won; });
    levels().OnLevelNotPassed.Add([&] { ++lost; });
    int kills = 0;
    const bool done = StepUntil(
        [&] {
            for (Enemy* e : LiveEnemies())
                if (glm::distance(e->transform().position(), Gate().transform().position()) < 18) {
                    e->health->TakeDamage(1000);
                    ++kills;
                }
            return won > 0;
        },
        180);
    ASSERT_TRUE(done) << kills << " kills, gate at " << Gate().health();
    EXPECT_EQ(lost, 0);
    EXPECT_GE(kills, 11) << "every wave's enemies had to die";
    EXPECT_EQ(Gate().health(), 300.0f) << "nobody reached the gate";
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(ScenarioTest, LettingTheGateFallOpensTheSecondChanceAndGivingUpLoses) {
    Boot();
    int won = 0, lost = 0;
    levels().OnLevelCompleted.Add([&] { ++won; });
    levels().OnLevelNotPassed.Add([&] { ++lost; });
    float lowest = Gate().health();
    ASSERT_TRUE(StepUntil(
        [&] {
            lowest = std::min(lowest, Gate().health());
            return UI::LosingWindow::FakeLost;
        },
        180))
        << "the gate still stands at " << Gate().health();
    EXPECT_LT(lowest, 300.0f);
    EXPECT_EQ(Gate().health(), 300.0f) << "the second chance restores the gate";

    // The field pauses: nobody walks while the window waits.
    std::vector<std::pair<Enemy*, engine::Vec3>> before;
    for (Enemy* e : LiveEnemies())
        before.emplace_back(e, e->transform().position());
    ASSERT_FALSE(before.empty());
    StepSeconds(2, kFrame);
    for (auto& [e, at] : before)
        EXPECT_LT(glm::distance(e->transform().position(), at), 0.05f) << e->entityName();

    world().FindObjectOfType<UI::LosingWindow>()->LooseForRealXD();
    ASSERT_TRUE(StepUntil([&] { return lost > 0; }, 3));
    EXPECT_EQ(won, 0);
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

} // namespace
