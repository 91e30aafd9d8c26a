// HitFlashes: a struck enemy lights up for a moment. The flash is a tint mixed over its
// renderers' colours that fades out over `seconds`; materials are left alone. One pool serves
// every enemy, reachable through `instance`.
#pragma once

#include "effects/RendererPulses.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"

namespace Effects {

class HitFlashes : public engine::Component {
public:
    static engine::Static<engine::Ref<HitFlashes>> instance;

    engine::Color flashColor = engine::Color::White();
    // How much of the flash colour is mixed in at the moment of the hit (0..1).
    float strength = 0.8f;
    float seconds = 0.12f;
    // Enemies that can flash at once; another hit then cuts the oldest flash short.
    int capacity = 32;

    void Flash(engine::Entity& root);
    size_t flashing() const { return pulses_.live(); }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    RendererPulses pulses_{[](RendererSet& set) { set.SetTint(engine::Color::Clear()); }};
};

} // namespace Effects
