// An authored level of ordinary waves played headless: enemies come in waves and walk on the
// baked ground to the gate; killing them wins the level, letting them batter the gate loses it.
// The first level is the tutorial's; the second is the first of ordinary waves.
#include "tests/support/ScenarioFixture.h"

#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemyWaveCondition_Quantity_Random.h"
#include "enemies/EnemyWavesManager.h"
#include "engine/navigation/NavMeshSurface.h"
#include "framework/Statistics.h"
#include "heroes/BulletPooing_SO.h"
#include "heroes/SuperHeroPooling_SO.h"

#include <gmock/gmock.h>

#include <map>

using testing_support::ScenarioTest;

namespace {

class WavesLevelTest : public ScenarioTest {
protected:
    void BootTheSecondLevel() {
        Statistics::SetCurrentLevelNumber(1);
        Boot();
        ASSERT_TRUE(levels().CurrentLevel());
        ASSERT_EQ(LevelRoot().name(), "Level 2");
    }
    // Deaths the level's random waves must count before they complete; a sequential wave
    // completes on its clock, so its enemies may still stand at the win.
    int CountedDeaths() {
        int n = 0;
        auto* waves = LevelRoot().GetComponentInChildren<My::Gameplay::Waves::EnemyWavesManager>();
        for (const auto& w : waves->enemyWaves)
            if (dynamic_cast<const My::Gameplay::Waves::EnemyWaveCondition_Quantity_Random*>(
                    w.Get()))
                n += w->enemiesCount;
        return n;
    }
    // Every pool's queue length, by pool: what the spawners made and nobody has taken.
    std::map<std::string, size_t> Queues() {
        std::map<std::string, size_t> out;
        std::vector<My::Scriptables::Pooling::EnemyPooling_SO*> enemies;
        std::vector<My::Scriptables::Pooling::BulletPooing_SO*> bullets;
        std::vector<My::Scriptables::Pooling::SuperHeroPooling_SO*> heroes;
        world().assets().FindAll(enemies);
        world().assets().FindAll(bullets);
        world().assets().FindAll(heroes);
        for (auto* p : enemies)
            out[p->name()] = p->idleCount();
        for (auto* p : bullets)
            out[p->name()] = p->queued();
        for (auto* p : heroes)
            out[p->name()] = p->queued();
        return out;
    }
};

// Loading a level makes the new one at once and destroys the old one at the end of the next
// frame, after the new level's spawners have filled the shared pools.
TEST_F(WavesLevelTest, ALevelReplacedInOneFrameKeepsEverythingItsSpawnersMade) {
    BootTheSecondLevel();
    if (HasFatalFailure()) return;
    const auto fresh = Queues();
    ASSERT_GT(fresh.at("EnemyGrunts"), 0u);
    ASSERT_GT(fresh.at("RookieHeroes"), 0u);
    engine::Ref<engine::Entity> old = &LevelRoot();
    levels().LoadLevel();
    Step(1, kFrame);
    ASSERT_FALSE(old);
    EXPECT_EQ(Queues(), fresh);
    std::vector<My::Scriptables::Pooling::EnemyPooling_SO*> pools;
    world().assets().FindAll(pools);
    for (auto* pool : pools)
        for (size_t i = 0; i < pool->idleCount(); ++i) {
            const Enemy* e = pool->idleAt(i);
            ASSERT_NE(e, nullptr) << pool->name() << " " << i;
            EXPECT_TRUE(e->entity().IsChildOf(LevelRoot())) << pool->name() << " " << i;
        }
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(WavesLevelTest, EnemiesSpawnAndWalkToTheGate) {
    BootTheSecondLevel();
    if (HasFatalFailure()) return;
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

TEST_F(WavesLevelTest, KillingEveryEnemyThatComesWinsTheLevel) {
    BootTheSecondLevel();
    if (HasFatalFailure()) return;
    const float full = Gate().health();
    const int counted = CountedDeaths();
    ASSERT_GT(counted, 0);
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
    EXPECT_GE(kills, counted) << "every random wave's enemies had to die";
    EXPECT_EQ(Gate().health(), full) << "nobody reached the gate";
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(WavesLevelTest, LettingTheGateFallOpensTheSecondChanceAndGivingUpLoses) {
    BootTheSecondLevel();
    if (HasFatalFailure()) return;
    const float full = Gate().health();
    int won = 0, lost = 0;
    levels().OnLevelCompleted.Add([&] { ++won; });
    levels().OnLevelNotPassed.Add([&] { ++lost; });
    float lowest = Gate().health();
    ASSERT_TRUE(StepUntil(
        [&] {
            lowest = std::min(lowest, Gate().health());
            return UI::LosingWindow::FakeLost.get();
        },
        180))
        << "the gate still stands at " << Gate().health();
    EXPECT_LT(lowest, full);
    EXPECT_EQ(Gate().health(), full) << "the second chance restores the gate";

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
