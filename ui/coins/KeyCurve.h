// An authored easing curve: points (normalised time, progress) joined by straight lines, held
// flat before the first point and after the last. With no points it is the straight line from
// (0, 0) to (1, 1).
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace UI {

struct KeyCurve {
    std::vector<engine::Vec2> keys{{0, 0}, {1, 1}};

    float Evaluate(float t) const;
};

} // namespace UI
