// A marker on the wave bar: a body and a star shown on an active marker. Driven by authored
// events only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

namespace engine {
class Image;
}

namespace My::UI {

class ProgressBarWaveDivider : public engine::Component {
    HG_REFLECTED(ProgressBarWaveDivider);

public:
    static constexpr float kMoveSeconds = 0.5f;

    int32_t SliderValue = 0;
    engine::Ref<engine::Image> BackGround;
    engine::Ref<engine::Image> YellowStar;

    // Slides the body's world x to `pos`'s x.
    void SetPosition(const engine::Vec3& pos);
    void Activate();
    void Deactivate();
    void Enable();
    void Disable();
};

} // namespace My::UI
