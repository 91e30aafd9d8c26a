/*
 * Looks up progress on a piecewise linear curve, reading the keys as sorted by ascending time.
 */
#include "ui/coins/KeyCurve.h"

#include "engine/core/TypeRegistry.h"

HG_RECORD(UI::KeyCurve) {
    t.Field("keys", &UI::KeyCurve::keys);
}

namespace UI {

float KeyCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const engine::Vec2& a = keys[i - 1];
        const engine::Vec2& b = keys[i];
        // The first segment whose end reaches t holds it. With keys (0, 0), (0.5, 0.8) and (1, 1),
        // a t of 0.75 gives 0.9.
        if (t > b.x) continue;
        const float span = b.x - a.x;
        return span > 0 ? a.y + (b.y - a.y) * ((t - a.x) / span) : b.y;
    }
    return keys.back().y;
}

} // namespace UI
