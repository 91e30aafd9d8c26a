/*
 * Builds a progress record and refuses equal bounds, because Progress() divides by the maximum
 * minus the minimum.
 */
#include "flow/LevelProgress.h"

#include "engine/core/Errors.h"

#include <fmt/format.h>

LevelProgress::LevelProgress(float currentValue, float minValue, float maxValue)
    : CurrentValue(currentValue), _minValue(minValue), _maxValue(maxValue) {
    if (minValue == maxValue)
        throw engine::ArgumentOutOfRangeError(
            fmt::format("LevelProgress needs a range: minimum and maximum are both {}", minValue));
}
