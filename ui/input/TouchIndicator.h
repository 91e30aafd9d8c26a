// TouchIndicator: flashes a marker where the player releases the fire control. On each release
// the marker jumps to the pointer's screen position and grows from nothing to full size in
// 0.25 s, then shrinks back in 0.25 s. A new release restarts it from there; the tweens already
// running are left to finish.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/CallbackContext.h"
#include "engine/ui/Image.h"
#include "ui/input/Input_SO.h"

class TouchIndicator : public engine::Component {
public:
    static constexpr float kGrowSeconds = 0.25f;
    static constexpr float kShrinkSeconds = 0.25f;

    engine::Ref<My::Scriptables::Input_SO> inputs;
    engine::Ref<engine::Image> touch;

    void Visualise(const engine::CallbackContext& context);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Shrink();
};
