#include "tests/support/ScenarioFixture.h"

#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemyWavesManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "framework/Statistics.h"

#include <gmock/gmock.h>

#include <set>

using engine::Vec3;
using testing_support::ScenarioTest;

namespace {

bool InsideRock(const Vec3& p) {
    // The rock is 8 x 2 at the middle; agents keep their radius clear of it.
    return std::abs(p.x) < 4.0f && std::abs(p.z) < 1.0f;
}

// A level of a sequential wave and then a random-quantity wave: the enemies walk the navmesh
// round the rock to the gate and shoot it; the test shoots every enemy that has stood shooting
// for a second and a half. The random wave counts all seven deaths and wins the level.
TEST_F(ScenarioTest, WavesWalkShootAndFallAndTheLevelIsWon) {
    StartGame();
    EXPECT_EQ(world().activeScene().FindEntity("Wave Text")->GetComponent<engine::Text>()->text,
              "Get Ready!");
    auto& manager = *InLevel("Waves").GetComponent<My::Gameplay::Waves::EnemyWavesManager>();
    ASSERT_EQ(manager.currentEnemyWaves->entityName(), "Sequential Wave");

    int gateHits = 0;
    Gate().OnHit.listeners.Add([&] { ++gateHits; });
    std::map<const Enemy*, double> shootingSince;
    std::set<const Enemy*> seen;
    int kills = 0, throughRock = 0, offMesh = 0;
    std::vector<std::string> waveOrder;
    const double begin = Now();
    while (wins == 0 && Now() - begin < 120.0) {
        Step(1, frame);
        if (waveOrder.empty() || waveOrder.back() != manager.currentEnemyWaves->entityName())
            waveOrder.push_back(manager.currentEnemyWaves->entityName());
        for (const auto& ref : Field().activeEnemies) {
            Enemy& e = *ref;
            seen.insert(&e);
            if (!e.health->isAlive()) continue;
            const Vec3 p = e.transform().position();
            throughRock += InsideRock(p);
            offMesh += IsWalking(e) && !e.agent->isOnNavMesh();
            if (!IsShooting(e)) continue;
            auto [it, fresh] = shootingSince.try_emplace(&e, Now());
            if (!fresh && Now() - it->second >= 1.5) {
                e.health->TakeDamage(1000);
                shootingSince.erase(it);
                ++kills;
            }
        }
    }
    ASSERT_EQ(wins, 1) << "after " << Now() - begin << " s, " << kills << " kills";
    EXPECT_THAT(waveOrder, testing::ElementsAre("Sequential Wave", "Random Wave"));
    EXPECT_EQ(kills, 7);
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(throughRock, 0);
    EXPECT_EQ(offMesh, 0);
    EXPECT_GT(gateHits, 0);
    EXPECT_LT(Gate().health(), 1000.0f);
    EXPECT_GT(Gate().health(), 0.0f);
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 0) << "one level in the list: it comes round again";
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    Run(2.0); // the victory window shows after its delay
    EXPECT_TRUE(ui().VictoryWindow().IsShown());
    EXPECT_TRUE(log().Texts(engine::LogLevel::Error).empty())
        << log().Texts(engine::LogLevel::Error).front();
}

} // namespace
