// Sizes the world's tween pool up front to the game's authored peak, so the pool never grows
// mid-level (a growth step is a 120 KB allocation in the middle of a frame).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class TweenPool : public Component {
public:
    int records = 0;

protected:
    void OnCreate() override;
};

} // namespace engine
