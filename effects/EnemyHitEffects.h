// EnemyHitEffects: the shared asset an enemy's health reports its hits to (bound in the enemy
// template: "OnHit": [{"target": "@EnemyHitEffects", "method": "Hit", "arg": "#enemy"}]), so an
// enemy carries no effect objects of its own. Each hit becomes feedback: the enemy flashes, the
// health it lost floats up as a number `numberGap` metres above the top of what it shows, and
// its health bar shows `barGap` metres above that top. The effects are the pools of HitFlashes,
// DamageNumbers and EnemyHealthBars (each skipped when absent); the health is only read.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Entity;
}
namespace My::Characters::Enemy {
class SimpleEnemyHealth;
}

namespace Effects {

class EnemyHitEffects : public engine::Asset {
public:
    float numberGap = 0.5f;
    float barGap = 0.25f;

    void Hit(engine::Ref<engine::Entity> enemy);

    // The health `health` lost since its last hit (all of it lost below zero, or since it was
    // last refilled), and remembers where it stands now.
    float Lost(const My::Characters::Enemy::SimpleEnemyHealth& health);

    void OnLoaded() override;

private:
    // Last health seen, by the health component's object slot.
    struct Seen {
        uint32_t generation = 0;
        float health = 0;
    };
    std::vector<Seen> seen_;
};

} // namespace Effects
