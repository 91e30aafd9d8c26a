// An enemy's health. Below 1 the enemy dies: it stops, its body gives way to the death effect,
// the death is announced at once on OnDie (the waves count it), and two seconds later the body
// is back and the die channel hands the enemy to its pool. Enabling refills it and gives the body
// back if a restart cut the death short.
#pragma once

#include "enemies/AnEnemyDieEvent.h"
#include "enemies/DieEffect.h"
#include "enemies/EnemyHealthBase.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StateHash.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"

namespace My::Characters::Enemy {

class Enemy;

class SimpleEnemyHealth : public EnemyHealthBase {
    HG_REFLECTED(SimpleEnemyHealth);

public:
    static constexpr float kDeathSequenceSeconds = 2.0f;

    // Raised at the moment any enemy dies.
    static engine::Static<engine::Event<>> OnDie;
    // Raised with every enemy's OnHit, for listeners that cannot reach each pooled enemy.
    static engine::Static<engine::Event<>> OnAnyHit;

    engine::Ref<Enemy> enemy;
    float maxHealth = 0;
    engine::Ref<Scriptables::Event::AnEnemyDieEvent> enemyDieEvent;
    DieEffect dieEffects;
    // Raised on every hit taken while alive, the killing one included.
    engine::AuthoredEvent OnHit;

    float health() const override { return health_; }
    bool isAlive() const override { return isAlive_; }
    void TakeDamage(float damage) override;
    void HashState(engine::StateHasher& hasher) const override {
        hasher.AddFloat(health_);
        hasher.AddBool(isAlive_);
    }

protected:
    void SetHealth(float value) override { health_ = value; }
    void SetIsAlive(bool value) override { isAlive_ = value; }
    void OnCreate() override;
    void OnEnable() override;

private:
    void Die();
    void Clear();

    float health_ = 100.0f;
    bool isAlive_ = false;
};

} // namespace My::Characters::Enemy
