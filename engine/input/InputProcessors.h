// The value processors an action or binding may name, applied in order:
//   invert, invertVector2(invertX, invertY), invertVector3(invertX, invertY, invertZ)
//       (each axis flag defaults to true), scale(factor), scaleVector2(x, y),
//   scaleVector3(x, y, z), clamp(min, max), normalize(min, max, zero), normalizeVector2,
//   normalizeVector3,
//   stickDeadzone(min=0.125, max=0.925): a vector shorter than min reads zero, longer than max
//       unit length; between them its length stretches from [min, max] to [0, 1];
//   axisDeadzone(min=0.125, max=0.925): the same on an axis value, its sign kept.
// Each applies to values of its own type and leaves others alone. Any other name is kept as
// data and leaves the value as it is.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputControl.h"
#include "engine/input/NameAndParameters.h"

#include <string_view>
#include <vector>

namespace engine {

class InputProcessors {
public:
    static bool IsApplied(std::string_view name);
    // Throws std::invalid_argument when an applied processor has a parameter that is not a
    // number or a boolean, so a broken asset fails at load rather than on first input.
    static void Validate(const NameAndParameters& processor);
    static Vec4 Apply(const std::vector<NameAndParameters>& processors, Vec4 value,
                      InputValueType type);
};

} // namespace engine
