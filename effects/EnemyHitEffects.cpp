/*
 * Turns one reported hit into visible feedback. Hit has Lost work out the drop in health since the
 * previous hit, measures with TopOf how high the enemy reaches, and passes both on to whichever
 * effect pools exist. Lost overwrites its record in seen_ as it answers, so it has to run exactly
 * once per hit.
 */
#include "effects/EnemyHitEffects.h"

#include "effects/DamageNumbers.h"
#include "effects/EnemyHealthBars.h"
#include "effects/HitFlashes.h"
#include "enemies/SimpleEnemyHealth.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <limits>

HG_ASSET(Effects::EnemyHitEffects) {
    using Effects::EnemyHitEffects;
    t.Field("numberGap", &EnemyHitEffects::numberGap);
    t.Field("barGap", &EnemyHitEffects::barGap);
    t.Method("Hit", &EnemyHitEffects::Hit);
}

namespace Effects {

using My::Characters::Enemy::SimpleEnemyHealth;

namespace {
// The highest point of what the entity and its children show (its own height when nothing).
float TopOf(const engine::Entity& e, float top) {
    // An inactive entity is skipped together with everything below it.
    if (!e.activeInHierarchy()) return top;
    if (const auto* r = e.GetComponent<engine::MeshRenderer>(); r && r->isActiveAndEnabled())
        top = std::max(top, r->bounds().max().y);
    for (const engine::Entity* child : e.children())
        top = TopOf(*child, top);
    return top;
}
} // namespace

void EnemyHitEffects::OnLoaded() {
    seen_.reserve(16384);
}

float EnemyHitEffects::Lost(const SimpleEnemyHealth& health) {
    const uint32_t slot = health.slot();
    // At least doubles the table, so rising slot numbers don't resize it each time.
    if (slot >= seen_.size()) seen_.resize(std::max<size_t>(slot + 1, seen_.size() * 2));
    Seen& s = seen_[slot];
    const float now = health.health();
    // A new object in the slot, or the same enemy refilled since (health only falls in a life).
    const float before =
        s.generation != health.generation() || now > s.health ? health.maxHealth : s.health;
    s.generation = health.generation();
    s.health = now;
    if (now < 1.0f) s.generation = 0; // dead: its next life starts full
    // The loss stops at zero health: going from 70 to -20 returns 70, not 90.
    return before - std::max(now, 0.0f);
}

void EnemyHitEffects::Hit(engine::Ref<engine::Entity> enemy) {
    engine::Entity& e = *enemy;
    SimpleEnemyHealth* health = e.GetComponent<SimpleEnemyHealth>();
    if (!health) return;
    // Runs before the pools are looked up, so the record stays current even when none exists.
    const float lost = Lost(*health);
    const engine::Vec3 at = e.transform().position();
    // A height above the enemy's origin, not a world height: origin at 2 and top at 3.8 give 1.8,
    // which puts the number at 4.3 by default.
    const float top = TopOf(e, at.y) - at.y;
    if (HitFlashes* flashes = HitFlashes::instance.Get()) flashes->Flash(e);
    if (DamageNumbers* numbers = DamageNumbers::instance.Get())
        numbers->Show(at + engine::Vec3(0, top + numberGap, 0), lost);
    if (EnemyHealthBars* bars = EnemyHealthBars::instance.Get()) bars->Track(*health, top + barGap);
}

} // namespace Effects
