// Once each effect has played once, a running level plays them all again without touching the
// heap: the pools, particle buffers and records were all made up front.
#include "tests/effects/EffectsFixture.h"

#include "engine/render/Material.h"
#include "heroes/AttackClosestEnemy.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroMerger.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "tests/support/AllocationCounter.h"
#include "ui/coins/FlyMoneyView.h"

using namespace effects_test;

namespace {

class EffectsAllocation : public EffectsTest {
protected:
    // Every effect once: hits on the live enemies (with a kill, the death poof), a gate hit, a
    // merge, a launched hero, a coin arriving and a win's confetti.
    void PlayEveryEffect(bool kill) {
        enemies = LiveEnemies();
        for (size_t i = 0; i < enemies.size(); ++i)
            HealthOf(*enemies[i]).TakeDamage(kill && i == 0 ? 1e4f : 1);
        for (My::Characters::Enemy::GateHealth* g : gates)
            g->OnHit.Invoke();
        merger->OnMerge.Invoke();
        if (My::Characters::Hero::SingleSuperhero* h = merger->lastMerged().Get())
            trails->Follow(*h);
        coins->OnCoinCounted.Invoke();
        confetti->Play();
    }

    std::vector<Enemy*> enemies;
    std::vector<My::Characters::Enemy::GateHealth*> gates;
    My::Scriptables::Managers::SuperHeroMerger* merger = nullptr;
    Effects::LaunchTrails* trails = nullptr;
    UI::FlyMoneyView* coins = nullptr;
    Effects::WinConfetti* confetti = nullptr;
};

TEST_F(EffectsAllocation, PooledEffectsAllocateNothingAfterWarmUp) {
    BootLevel();
    ASSERT_TRUE(StepUntil([&] { return Gun().CanShoot && LiveEnemies().size() >= 4; }, 30.0));
    LevelRoot().GetComponentsInChildren(gates);
    merger = &world().assets().Get<My::Scriptables::Managers::SuperHeroMerger>("SuperHeroMerger");
    auto& rookies =
        world().assets().Get<My::Scriptables::Pooling::SuperHeroPooling_SO>("RookieHeroes");
    merger->Merge(Gate().transform().position() + engine::Vec3(0, 0.5f, 6), engine::IdentityQuat(),
                  &rookies, engine::Vec3(0, 0, 3),
                  &world().assets().Get<engine::Material>("HeroRed"));
    // The merged hero stands by: its shots are the game's, not the effects'.
    merger->lastMerged()->superHeroBullet->attackClosetEnemy->SetEnabled(false);
    trails = &Find<Effects::LaunchTrails>();
    coins = world().activeScene().FindEntity("Coin Reward")->GetComponent<UI::FlyMoneyView>();
    confetti = &Find<Effects::WinConfetti>();

    PlayEveryEffect(true);
    Step(30, kFrame);
    PlayEveryEffect(true);
    Step(30, kFrame);

    // The kills' own death sequences (the game's) are over before counting starts, and the
    // enemies left are listed beforehand.
    StepSeconds(2.5);
    enemies = LiveEnemies();
    enemies.reserve(64);
    testing_support::CountAllocations counter;
    for (int round = 0; round < 3; ++round) {
        for (Enemy* e : enemies)
            HealthOf(*e).TakeDamage(1);
        for (My::Characters::Enemy::GateHealth* g : gates)
            g->OnHit.Invoke();
        merger->OnMerge.Invoke();
        trails->Follow(*merger->lastMerged());
        coins->OnCoinCounted.Invoke();
        confetti->Play();
        Step(20, kFrame);
    }
    EXPECT_EQ(counter.count(), 0u) << counter.bytes() << " bytes";
    // They did play meanwhile.
    EXPECT_GT(Find<Effects::DamageNumbers>().shownCount(), 0);
    EXPECT_GT(Find<Effects::EnemyHealthBars>().shownCount(), 0);
    EXPECT_GT(confetti->confetti->particleCount(), 0u);
    EXPECT_GT(Find<Effects::CoinSparkle>().sparkle->particleCount(), 0u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

} // namespace
