// The value processors an action or binding may name. The simple ones are applied here:
//   invert, invertVector2(invertX, invertY), invertVector3(invertX, invertY, invertZ),
//   scale(factor), scaleVector2(x, y), scaleVector3(x, y, z), clamp(min, max),
//   normalizeVector2, normalizeVector3.
// Any other name is kept as data and leaves the value as it is.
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
