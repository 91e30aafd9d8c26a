/*
 * Turns an image's fill settings into triangles in the rectangle's own space. BuildImageGeometry
 * picks the cut: a straight fill is one smaller quad, a radial fill is a fan made by Sweep, which
 * asks Exit where each ray meets the border. Texture coordinates come from a vertex's place in the
 * whole rectangle, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/desktop/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::desktop {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

ShapeVertex At(const Rect& r, Vec2 p) {
    Vec2 uv{r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0};
    return {p, uv};
}

void Quad(const Rect& r, Vec2 min, Vec2 max, std::vector<ShapeVertex>& out) {
    ShapeVertex bl = At(r, min), tl = At(r, {min.x, max.y}), tr = At(r, max),
                br = At(r, {max.x, min.y});
    out.insert(out.end(), {bl, br, tr, bl, tr, tl}); // counter-clockwise
}

// Where a ray from `c` (inside or on the rectangle) along `d` leaves it.
Vec2 Exit(const Rect& r, Vec2 c, Vec2 d) {
    // The nearest side the ray heads for wins. In a 4 by 2 rectangle at the origin, from (2, 1)
    // along (0.6, 0.8), x gives 3.33 and y gives 1.25, so the ray leaves at (2.75, 2). Components
    // near zero are skipped to avoid dividing by them.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
}

// A fan about `c` from angle `from` turning by `sweep` (radians; negative is clockwise).
void Sweep(const Rect& r, Vec2 c, float from, float sweep, std::vector<ShapeVertex>& out) {
    if (std::abs(sweep) < 1e-6f) return;
    // Stops: both ends, and every corner in between, so the border is followed exactly.
    std::array<float, 6> stops{};
    // Six places are enough: the two ends and at most four corners.
    int n = 0;
    stops[n++] = 0;
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (const Vec2& k : corners) {
        Vec2 d = k - c;
        // A corner that is the fan's own centre has no direction, as in a 90 degree fill.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) - from;
        // The corner's offset along the sweep's direction, in [0, 2pi).
        float off = sweep > 0 ? a : -a;
        off = std::fmod(off, 2 * kPi);
        if (off < 0) off += 2 * kPi;
        // In a square filled clockwise from 90 degrees by a full quarter about its bottom-left
        // corner, the top-right corner has a = -45 and off = 45, so it becomes a stop. The other
        // two lie at the ends, 0 and 90, and are left out as duplicates.
        if (off > 1e-5f && off < std::abs(sweep) - 1e-5f) stops[n++] = off;
    }
    stops[n++] = std::abs(sweep);
    // A handful of stops: insertion sort.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && stops[j - 1] > stops[j]; --j)
            std::swap(stops[j - 1], stops[j]);
    const float dir = sweep > 0 ? 1.0f : -1.0f;
    auto point = [&](float off) {
        float a = from + dir * off;
        return Exit(r, c, Vec2(std::cos(a), std::sin(a)));
    };
    Vec2 prev = point(stops[0]);
    for (int i = 1; i < n; ++i) {
        Vec2 next = point(stops[i]);
        // Keep the triangles' corners in one winding (counter-clockwise).
        if (dir > 0)
            out.insert(out.end(), {At(r, c), At(r, prev), At(r, next)});
        else
            out.insert(out.end(), {At(r, c), At(r, next), At(r, prev)});
        prev = next;
    }
}

} // namespace

ImageShape ImageShape::Of(const Image& image) {
    return {image.imageType, image.fillMethod, image.fillOrigin, image.fillClockwise,
            image.fillAmount()};
}

Rect FitAspect(const Rect& rect, float aspect) {
    if (aspect <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float w = rect.width, h = rect.width / aspect;
    // A square picture in a 200 by 100 rectangle first gets h = 200, which is too tall, so it
    // becomes 100 by 100 and is moved in by 50.
    if (h > rect.height) {
        h = rect.height;
        w = h * aspect;
    }
    return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

void BuildImageGeometry(const ImageShape& shape, const Rect& r, std::vector<ShapeVertex>& out) {
    if (r.width <= 0 || r.height <= 0) return;
    const Vec2 min = r.min(), max = r.max();
    if (shape.type != Image::Type::Filled) {
        Quad(r, min, max, out);
        return;
    }
    const float fill = std::clamp(shape.fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    // Wraps into 0..3 for negative numbers too: 5 becomes 1 and -1 becomes 3.
    const int origin = ((shape.origin % 4) + 4) % 4;
    switch (shape.method) {
    case Image::FillMethod::Horizontal: {
        float w = r.width * fill;
        if (origin == 1)
            Quad(r, {max.x - w, min.y}, max, out);
        else
            Quad(r, min, {min.x + w, max.y}, out);
        return;
    }
    case Image::FillMethod::Vertical: {
        float h = r.height * fill;
        if (origin == 1)
            Quad(r, {min.x, max.y - h}, max, out);
        else
            Quad(r, min, {max.x, min.y + h}, out);
        return;
    }
    case Image::FillMethod::Radial90: {
        // Corners bottom-left, top-left, top-right, bottom-right and the quarter each spans.
        const Vec2 centres[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
        const float lows[4] = {0, -kPi / 2, kPi, kPi / 2};
        // `low` is the quarter's counter-clockwise start, so a clockwise fill begins at its other
        // end: half of origin 0 runs from 90 down to 45 degrees.
        float low = lows[origin], span = kPi / 2;
        if (shape.clockwise)
            Sweep(r, centres[origin], low + span, -span * fill, out);
        else
            Sweep(r, centres[origin], low, span * fill, out);
        return;
    }
    case Image::FillMethod::Radial180: {
        const Vec2 c = r.center();
        const Vec2 centres[4] = {{c.x, min.y}, {min.x, c.y}, {c.x, max.y}, {max.x, c.y}};
        const float lows[4] = {0, -kPi / 2, kPi, kPi / 2};
        float low = lows[origin], span = kPi;
        if (shape.clockwise)
            Sweep(r, centres[origin], low + span, -span * fill, out);
        else
            Sweep(r, centres[origin], low, span * fill, out);
        return;
    }
    case Image::FillMethod::Radial360: {
        // Starting direction: down, left, up, right.
        const float starts[4] = {-kPi / 2, kPi, kPi / 2, 0};
        // A clockwise quarter from the bottom turns from -90 to -180 degrees and covers the lower
        // left.
        float span = 2 * kPi * fill;
        Sweep(r, r.center(), starts[origin], shape.clockwise ? -span : span, out);
        return;
    }
    }
}

} // namespace engine::desktop
