/*
 * Lays particles along the flight of launched heroes. Each loaded level hands its guns to
 * LevelLoaded, which listens to their shots; Shot passes the heroes of those guns to Follow, and
 * Follow fills one record of trails_. OnUpdate then moves each record along with its hero, emits
 * particles over the distance covered and frees the record when the trail ends. A record is free
 * exactly when its hero reference is empty, so resetting that reference is all it takes to stop a
 * trail.
 */
#include "effects/LaunchTrails.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "flow/LevelManager.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"

#include <algorithm>

HG_COMPONENT(Effects::LaunchTrails) {
    using Effects::LaunchTrails;
    t.Field("levelManager", &LaunchTrails::levelManager);
    t.Field("trail", &LaunchTrails::trail);
    t.Field("spacing", &LaunchTrails::spacing);
    t.Field("minSpeed", &LaunchTrails::minSpeed);
    t.Field("minSeconds", &LaunchTrails::minSeconds);
    t.Field("maxSeconds", &LaunchTrails::maxSeconds);
    t.Field("capacity", &LaunchTrails::capacity);
}

namespace Effects {

using My::Characters::Hero::SingleSuperhero;
using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;

void LaunchTrails::OnCreate() {
    // At least one record, since Follow dereferences the oldest one when none is free.
    trails_.resize(static_cast<size_t>(std::max(capacity, 1)));
    found_.reserve(4);
    guns_.reserve(4);
    if (LevelManager* levels = levelManager.Get())
        levels->OnLevelLoaded.Add<&LaunchTrails::LevelLoaded>(this);
}

void LaunchTrails::LevelLoaded() {
    // Trails and guns of the previous level are dropped first, even if no level is current now.
    for (Trail& t : trails_)
        t.hero.Reset();
    guns_.clear();
    const Level* level = levelManager->CurrentLevel().Get();
    if (!level) return;
    found_.clear();
    level->entity().GetComponentsInChildren(found_, true);
    // found_ holds plain pointers and is only good within this call; guns_ keeps references that
    // Shot can test later.
    for (SimpleShootBehaviour* gun : found_) {
        gun->OnAfterShoot.AddListener<&LaunchTrails::Shot>(this);
        guns_.emplace_back(gun);
    }
}

// Also raised when a reload starts without a shot (the first one of a level): only a hero that
// has left the gun trails.
void LaunchTrails::Shot() {
    for (const auto& ref : guns_)
        if (SimpleShootBehaviour* gun = ref.Get())
            if (SingleSuperhero* hero = gun->hero.Get(); hero && !hero->IsMerging) Follow(*hero);
}

void LaunchTrails::Follow(SingleSuperhero& hero) {
    if (!isActiveAndEnabled()) return;
    Trail* chosen = nullptr;
    // Takes the first record that is free or already belongs to this hero.
    for (Trail& t : trails_)
        if (!t.hero || t.hero.Get() == &hero) {
            chosen = &t;
            break;
        }
    // With every record busy, the longest running trail gives way: of ages 0.4, 1.9 and 1.1, the
    // 1.9 one is taken over.
    if (!chosen)
        chosen = &*std::max_element(trails_.begin(), trails_.end(),
                                    [](const Trail& a, const Trail& b) { return a.age < b.age; });
    chosen->hero = hero;
    chosen->last = hero.transform().position();
    chosen->age = 0;
    chosen->carry = 0;
    // The colour is read once, at launch, and is white when the hero has no bullet or renderer.
    const engine::MeshRenderer* body =
        hero.superHeroBullet ? hero.superHeroBullet->meshRenderer.Get() : nullptr;
    chosen->color = body ? body->drawColor() : engine::Color::White();
}

void LaunchTrails::OnUpdate() {
    engine::ParticleSystem* ps = trail.Get();
    const float dt = world().time().deltaTime;
    for (Trail& t : trails_) {
        SingleSuperhero* hero = t.hero.Get();
        if (!hero) continue;
        t.age += dt;
        const engine::Vec3 now = hero->transform().position();
        const float moved = glm::length(now - t.last);
        // Compares distances rather than speeds: at minSpeed 2 and a frame of 0.02 s, moving less
        // than 0.04 m counts as slow. Until minSeconds have passed, a hero that has barely started
        // moving keeps its trail.
        const bool slow = t.age > minSeconds && dt > 0 && moved < minSpeed * dt;
        if (!hero->isActiveAndEnabled() || slow || t.age > maxSeconds || !ps) {
            t.hero.Reset();
            continue;
        }
        // Evenly spaced along the way flown since the last frame.
        if (spacing > 0 && moved > 0) {
            float along = spacing - t.carry;
            while (along <= moved) {
                ps->EmitAt(t.last + (now - t.last) * (along / moved), 1, t.color);
                along += spacing;
            }
            t.carry = moved - (along - spacing);
        }
        t.last = now;
    }
}

// Without this, a trail resumed later would fill the whole gap from its old last position.
void LaunchTrails::OnDisable() {
    for (Trail& t : trails_)
        t.hero.Reset();
}

int LaunchTrails::trailing() const {
    return static_cast<int>(
        std::count_if(trails_.begin(), trails_.end(), [](const Trail& t) { return bool(t.hero); }));
}

} // namespace Effects
