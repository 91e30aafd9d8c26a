// The short punch of a counter's icon: from scale 1 up to 1.15 and back. A new punch stops the
// previous one held in `running`, so it always starts over from scale 1.
#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace UI {

struct CounterPunch {
    static constexpr float kPeak = 1.15f;
    static constexpr float kRise = 0.1f;
    static constexpr float kFall = 0.3f;

    static void Play(engine::Transform& icon, engine::Sequence& running);
};

} // namespace UI
