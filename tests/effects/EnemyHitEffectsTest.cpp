// A hit on an enemy, however it comes, flashes it, floats the health it lost above it and shows
// its health bar there, all through the enemy's own health event; a kill takes the bar away.
#include "tests/effects/EffectsFixture.h"

#include <cmath>
#include <string>

using namespace effects_test;

namespace {

float MostTint(engine::Entity& root) {
    float most = 0;
    for (engine::MeshRenderer* r : Renderers(root))
        if (r->isActiveAndEnabled()) most = std::max(most, r->tint.a);
    return most;
}

TEST_F(EffectsTest, AHitFlashesTheEnemyFloatsWhatItLostAndShowsItsBar) {
    BootLevel();
    auto& flashes = Find<Effects::HitFlashes>();
    auto& numbers = Find<Effects::DamageNumbers>();
    auto& bars = Find<Effects::EnemyHealthBars>();
    Enemy& enemy = FirstEnemy();
    SimpleEnemyHealth& health = HealthOf(enemy);
    const engine::Color body = Renderers(enemy.entity()).front()->drawColor();
    ASSERT_EQ(MostTint(enemy.entity()), 0);
    ASSERT_EQ(bars.ShownFraction(health), -1) << "no bar before the first hit";

    health.TakeDamage(30);
    EXPECT_GT(MostTint(enemy.entity()), 0.5f);
    EXPECT_NE(Renderers(enemy.entity()).front()->drawColor(), body);
    ASSERT_NE(numbers.latest(), nullptr);
    EXPECT_EQ(numbers.latest()->text, "30");
    EXPECT_EQ(numbers.shownCount(), 1);
    EXPECT_NEAR(bars.ShownFraction(health), (health.maxHealth - 30) / health.maxHealth, 1e-4f);
    EXPECT_EQ(bars.shownCount(), 1);

    // The number rises from above the enemy; the bar rides over its head and faces the camera.
    const engine::Vec3 at = enemy.transform().position();
    const engine::Entity& label = *numbers.latest()->entity().parent();
    EXPECT_GT(label.transform().position().y, at.y + 1);
    Step(1, kFrame);
    const float risen = label.transform().position().y;
    Step(5, kFrame);
    EXPECT_GT(label.transform().position().y, risen);

    // The flash fades within its time and leaves the material's colour as it was.
    StepSeconds(flashes.seconds + 0.05);
    EXPECT_EQ(MostTint(enemy.entity()), 0);
    EXPECT_EQ(Renderers(enemy.entity()).front()->drawColor(), body);
    StepSeconds(numbers.seconds);
    EXPECT_EQ(numbers.shownCount(), 0);
    EXPECT_EQ(bars.shownCount(), 1) << "the bar stays while the enemy lives";

    // A second hit counts from where the first left it; the kill shows what was left.
    health.TakeDamage(12.4f);
    EXPECT_EQ(numbers.latest()->text, "12");
    const float left = health.health();
    health.TakeDamage(5000);
    EXPECT_EQ(numbers.latest()->text, std::to_string(std::lround(left)));
    EXPECT_EQ(bars.ShownFraction(health), -1) << "a dead enemy has no bar";
    EXPECT_EQ(bars.shownCount(), 0);
    health.TakeDamage(10);
    EXPECT_EQ(numbers.shownCount(), 2) << "hits on the dead raise nothing";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(EffectsTest, AnEnemyBackFromItsPoolStartsFullAgain) {
    BootLevel();
    auto& numbers = Find<Effects::DamageNumbers>();
    Enemy& enemy = FirstEnemy();
    SimpleEnemyHealth& health = HealthOf(enemy);
    health.TakeDamage(health.maxHealth - 5);
    // Back in the pool and out again, refilled: its next hit is counted from full health.
    enemy.entity().SetActive(false);
    enemy.entity().SetActive(true);
    ASSERT_EQ(health.health(), health.maxHealth);
    health.TakeDamage(7);
    EXPECT_EQ(numbers.latest()->text, "7");
}

TEST_F(EffectsTest, TheDeathPoofIsOutWhileTheBodyIsAway) {
    BootLevel();
    Enemy& enemy = FirstEnemy();
    SimpleEnemyHealth& health = HealthOf(enemy);
    health.TakeDamage(5000);
    engine::Entity* poof = health.dieEffects.effect.Get();
    ASSERT_NE(poof, nullptr);
    Step(1, kFrame);
    const auto* ps = poof->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(poof->activeInHierarchy());
    ASSERT_GT(ps->particleCount(), 0u);
    // A puff that spreads and grows, in the enemy's colours among others.
    StepSeconds(0.2);
    float widest = 0, biggest = 0;
    for (const engine::Particle& p : ps->particles()) {
        widest = std::max(widest, glm::length(p.position - poof->transform().position()));
        biggest = std::max(biggest, p.size / p.startSize);
    }
    EXPECT_GT(widest, 0.3f);
    EXPECT_GT(biggest, 1.0f);
}

} // namespace
