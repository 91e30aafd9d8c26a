/*
 * Tints a struck entity at full strength at once, then lets OnUpdate fade that tint through the
 * pulse pool until the pool clears it.
 */
#include "effects/HitFlashes.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

HG_COMPONENT(Effects::HitFlashes) {
    using Effects::HitFlashes;
    t.Field("flashColor", &HitFlashes::flashColor);
    t.Field("strength", &HitFlashes::strength);
    t.Field("seconds", &HitFlashes::seconds);
    t.Field("capacity", &HitFlashes::capacity);
}

namespace Effects {

engine::Static<engine::Ref<HitFlashes>> HitFlashes::instance;

void HitFlashes::OnCreate() {
    instance = this;
    pulses_.Reserve(capacity);
}

void HitFlashes::OnDisable() {
    pulses_.EndAll();
}

void HitFlashes::Flash(engine::Entity& root) {
    // A flash begun after OnDisable would miss the EndAll there and could keep its tint.
    if (!isActiveAndEnabled()) return;
    engine::Color c = flashColor;
    c.a = strength;
    pulses_.Start(root).SetTint(c);
}

void HitFlashes::OnUpdate() {
    pulses_.Advance(world().time().deltaTime, seconds, [this](RendererSet& set, float u) {
        engine::Color c = flashColor;
        // Drops fast, then eases out: strength 0.8 is down to 0.2 halfway through. The alpha of
        // flashColor itself is not used.
        c.a = strength * (1 - u) * (1 - u);
        set.SetTint(c);
    });
}

} // namespace Effects
