/*
 * Evaluates easing curves through the shared evaluator and gives each curve its printable name.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/EaseCurves.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    return ease_detail::Evaluate(ease, t);
}

std::string_view EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match Ease: OutQuad is 5 and names[5] is
    // "OutQuad".
    static constexpr std::string_view names[kEaseCount] = {
        "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
    int i = static_cast<int>(ease);
    // Valid indexes are 0 to 30; a cast value such as 31 gives "?".
    return i >= 0 && i < kEaseCount ? names[i] : std::string_view("?");
}

} // namespace engine
