// MergeEffects: every merge bursts where the new hero appears, in the hero's own colour with
// sparks of the burst system's palette, and the new hero pops: what it shows swells by up to
// `popScale` of its size and settles over `popSeconds` (drawn only; its transform and body are
// the merge's). Listens to the merger's OnMerge.
#pragma once

#include "effects/RendererPulses.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace My::Scriptables::Managers {
class SuperHeroMerger;
}

namespace Effects {

class MergeEffects : public engine::Component {
public:
    engine::Ref<My::Scriptables::Managers::SuperHeroMerger> merger;
    engine::Ref<engine::ParticleSystem> burst;
    int burstCount = 30; // in the hero's colour
    int sparkCount = 12; // in the burst system's own colours
    float burstHeight = 0.5f;
    float popScale = 0.35f;
    float popSeconds = 0.4f;
    int capacity = 8;

    size_t popping() const { return pulses_.live(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Merged();

    RendererPulses pulses_{[](RendererSet& set) { set.SetDisplayScale(1); }};
};

} // namespace Effects
