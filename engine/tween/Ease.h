// Easing curves: map a tween's normalised time (0..1) to its progress. Every curve gives
// exactly 0 at 0 and exactly 1 at 1; back and elastic curves overshoot in between.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress at normalised time `t`; t is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

std::string_view EaseName(Ease ease);

} // namespace engine
