/*
 * Answers each merge with a particle burst and a short swelling of the new hero. Merged does the
 * one-off part, emitting the particles and starting a pulse; OnUpdate then drives the scale of all
 * running pulses. Listening is tied to being enabled, and disabling also ends the pulses, which
 * sets the display scale back to 1.
 */
#include "effects/MergeEffects.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroMerger.h"

#include <cmath>
#include <numbers>

HG_COMPONENT(Effects::MergeEffects) {
    using Effects::MergeEffects;
    t.Field("merger", &MergeEffects::merger);
    t.Field("burst", &MergeEffects::burst);
    t.Field("burstCount", &MergeEffects::burstCount);
    t.Field("sparkCount", &MergeEffects::sparkCount);
    t.Field("burstHeight", &MergeEffects::burstHeight);
    t.Field("popScale", &MergeEffects::popScale);
    t.Field("popSeconds", &MergeEffects::popSeconds);
    t.Field("capacity", &MergeEffects::capacity);
}

namespace Effects {

using My::Characters::Hero::SingleSuperhero;

void MergeEffects::OnCreate() {
    pulses_.Reserve(capacity);
}

void MergeEffects::OnEnable() {
    if (auto* m = merger.Get()) m->OnMerge.AddListener<&MergeEffects::Merged>(this);
}

void MergeEffects::OnDisable() {
    if (auto* m = merger.Get()) m->OnMerge.RemoveListener<&MergeEffects::Merged>(this);
    pulses_.EndAll();
}

void MergeEffects::Merged() {
    // The event brings no argument, so the merger must have stored the new hero before raising it.
    SingleSuperhero* hero = merger->lastMerged().Get();
    if (!hero) return;
    if (engine::ParticleSystem* ps = burst.Get()) {
        const engine::Vec3 at = hero->transform().position() + engine::Vec3(0, burstHeight, 0);
        const engine::MeshRenderer* body =
            hero->superHeroBullet ? hero->superHeroBullet->meshRenderer.Get() : nullptr;
        // Without a renderer to take a colour from, this part of the burst uses the particle
        // system's own.
        if (body)
            ps->EmitAt(at, burstCount, body->drawColor());
        else
            ps->EmitAt(at, burstCount);
        ps->EmitAt(at, sparkCount);
    }
    // No scale is set here, because the curve in OnUpdate starts at 1.
    pulses_.Start(hero->entity());
}

void MergeEffects::OnUpdate() {
    pulses_.Advance(world().time().deltaTime, popSeconds, [this](RendererSet& set, float u) {
        // Half a sine wave: 1 at the start, 1.35 halfway with popScale 0.35, and back towards 1 at
        // the end, so the final reset makes no visible jump.
        set.SetDisplayScale(1 + popScale * std::sin(std::numbers::pi_v<float> * u));
    });
}

} // namespace Effects
