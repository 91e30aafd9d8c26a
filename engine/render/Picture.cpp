/*
 * Paints a list of vector shapes into an RGBA byte image. Each shape is a signed distance in a
 * unit square, negative inside and positive outside. For every pixel, Rasterize takes that
 * distance from Picture::Distance, which folds in the repeated copies, turns it into edge coverage
 * and blends the shapes in list order. BleedIntoClear then gives colour to empty pixels near
 * painted ones, and the floats are rounded to bytes.
 */
#include "engine/render/Picture.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

HG_ENUM(engine::PictureShape::Kind, "Circle", "Ring", "Box", "BoxOutline", "Line", "Arc",
        "Polygon");
HG_RECORD(engine::PictureShape) {
    using engine::PictureShape;
    t.Field("shape", &PictureShape::shape);
    t.Field("color", &PictureShape::color);
    t.Field("center", &PictureShape::center);
    t.Field("size", &PictureShape::size);
    t.Field("radius", &PictureShape::radius);
    t.Field("width", &PictureShape::width);
    t.Field("from", &PictureShape::from);
    t.Field("to", &PictureShape::to);
    t.Field("fromAngle", &PictureShape::fromAngle);
    t.Field("toAngle", &PictureShape::toAngle);
    t.Field("points", &PictureShape::points);
    t.Field("cut", &PictureShape::cut);
    t.Field("repeat", &PictureShape::repeat);
    t.Field("repeatCenter", &PictureShape::repeatCenter);
}
HG_ASSET(engine::Picture) {
    t.Field("width", &engine::Picture::width);
    t.Field("height", &engine::Picture::height);
    t.Field("shapes", &engine::Picture::shapes);
}

namespace engine {

namespace {

float RoundedBox(Vec2 p, Vec2 center, Vec2 half, float r) {
    // A corner radius beyond half the shorter side would break the shape, so it is capped there.
    r = std::min({r, half.x, half.y});
    // Folds the point into one quarter and measures from the box shrunk by r. With half size (0.4,
    // 0.2), r 0.1 and a point 0.5 to the right of centre, q is (0.2, -0.1) and the result 0.2 -
    // 0.1 = 0.1 outside.
    const Vec2 q = glm::abs(p - center) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp holds the nearest point between the ends, which gives lines round caps. A segment
    // of zero length becomes a dot at `a`.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Whether `angle` (radians, any turn) lies on the anticlockwise sweep from `from` to `to`.
bool OnSweep(float angle, float from, float to) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    // The double fmod brings negative differences into one turn: from 350 to 10 degrees is -340,
    // which becomes 20. Equal ends give a span of zero, taken as the full circle.
    const float span = std::fmod(std::fmod(to - from, kTurn) + kTurn, kTurn);
    const float at = std::fmod(std::fmod(angle - from, kTurn) + kTurn, kTurn);
    return span == 0 || at <= span;
}

// Filled polygon: the distance to the nearest edge, negative where an odd number of edges lie
// to the point's right (so it holds for concave outlines too).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    if (v.size() < 3) return 1;
    // Squared distances are compared in the loop, with a single root taken at the end.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float len2 = glm::dot(e, e);
        const Vec2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
        d = std::min(d, glm::dot(b, b));
        // One end of the edge is tested with >= and the other with <, so a corner level with the
        // point is not counted twice and a horizontal edge is not counted at all.
        const bool up = p.y >= v[i].y, below = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
        if ((up && below && left) || (!up && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Clear pixels take the colour of a painted neighbour (two rings out), so a filtered edge fades
// to the shape's own colour rather than darkening towards the black of the empty pixels.
void BleedIntoClear(std::vector<float>& rgba, int w, int h) {
    std::vector<uint8_t> coloured(static_cast<size_t>(w) * h);
    // A pixel that was painted and then cut keeps its colour at zero alpha, so unless it is black
    // it counts as coloured here.
    for (size_t i = 0; i < coloured.size(); ++i)
        coloured[i] = rgba[i * 4 + 0] + rgba[i * 4 + 1] + rgba[i * 4 + 2] + rgba[i * 4 + 3] > 0;
    for (int pass = 0; pass < 2; ++pass) {
        // New pixels are marked in `next` while neighbours are read from `coloured`, so each pass
        // grows by exactly one ring whatever the scan order.
        std::vector<uint8_t> next = coloured;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (coloured[i]) continue;
                for (int dy = -1; dy <= 1 && !next[i]; ++dy)
                    for (int dx = -1; dx <= 1 && !next[i]; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const size_t n = static_cast<size_t>(ny) * w + nx;
                        if (!coloured[n]) continue;
                        // Alpha is left out: the pixel stays invisible and only its hidden colour
                        // changes.
                        for (int c = 0; c < 3; ++c)
                            rgba[i * 4 + c] = rgba[n * 4 + c];
                        next[i] = 1;
                    }
            }
        coloured = std::move(next);
    }
}

float OneDistance(const PictureShape& s, Vec2 p) {
    switch (s.shape) {
    case PictureShape::Kind::Circle:
        return glm::length(p - s.center) - s.radius;
    case PictureShape::Kind::Ring:
        // Distance from the centre line less half the stroke: with radius 0.3 and width 0.1, a
        // point 0.32 out gives 0.02 - 0.05 = -0.03, inside the ring.
        return std::abs(glm::length(p - s.center) - s.radius) - s.width * 0.5f;
    case PictureShape::Kind::Box:
        return RoundedBox(p, s.center, s.size * 0.5f, s.radius);
    case PictureShape::Kind::BoxOutline:
        return std::abs(RoundedBox(p, s.center, s.size * 0.5f, s.radius)) - s.width * 0.5f;
    case PictureShape::Kind::Line:
        return Segment(p, s.from, s.to) - s.width * 0.5f;
    case PictureShape::Kind::Arc: {
        const Vec2 d = p - s.center;
        const float a0 = glm::radians(s.fromAngle), a1 = glm::radians(s.toAngle);
        if (OnSweep(std::atan2(d.y, d.x), a0, a1))
            return std::abs(glm::length(d) - s.radius) - s.width * 0.5f;
        // Off the sweep: the distance to the nearer round end.
        const Vec2 e0 = s.center + s.radius * Vec2(std::cos(a0), std::sin(a0));
        const Vec2 e1 = s.center + s.radius * Vec2(std::cos(a1), std::sin(a1));
        return std::min(glm::length(p - e0), glm::length(p - e1)) - s.width * 0.5f;
    }
    case PictureShape::Kind::Polygon:
        return Polygon(p, s.points);
    }
    // A distance of 1 is far enough to give no coverage at any picture size, so an unknown kind
    // paints nothing.
    return 1;
}

} // namespace

// Only warns: Polygon returns 1 for such a shape, so the rest of the picture still paints.
void Picture::OnLoaded() {
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].shape == PictureShape::Kind::Polygon && shapes[i].points.size() < 3)
            Log::Warning("Picture \"" + name() + "\": shape " + std::to_string(i) +
                         " is a polygon of " + std::to_string(shapes[i].points.size()) +
                         " points and paints nothing");
}

float Picture::Distance(const PictureShape& s, Vec2 p) {
    const int copies = std::max(s.repeat, 1);
    // Taking the minimum over the copies joins them into one shape, so a translucent colour is not
    // laid twice where they overlap. With repeat 4 the copies stand 90 degrees apart, and this
    // first one is unturned.
    float d = OneDistance(s, p);
    // Turning the point back by each copy's angle is turning the copy onto the first.
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(copies);
    for (int k = 1; k < copies; ++k) {
        const float c = std::cos(step * k), sn = std::sin(step * k);
        const Vec2 q = p - s.repeatCenter;
        d = std::min(
            d, OneDistance(s, s.repeatCenter + Vec2(c * q.x + sn * q.y, -sn * q.x + c * q.y)));
    }
    return d;
}

std::vector<uint8_t> Picture::Rasterize() const {
    const int w = std::max(width, 1), h = std::max(height, 1);
    std::vector<float> rgba(static_cast<size_t>(w) * h * 4, 0.0f);
    // One pixel of smoothing at the edge, in unit-square terms.
    const float pixel = 1.0f / static_cast<float>(std::min(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres: in a picture 4 wide, the first column is at 0.125.
            const Vec2 p((x + 0.5f) / w, (y + 0.5f) / h);
            float* out = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (const PictureShape& s : shapes) {
                // Half a pixel inside gives full coverage, the exact edge 0.5, half a pixel
                // outside none.
                const float cover = std::clamp(0.5f - Distance(s, p) / pixel, 0.0f, 1.0f);
                const float a = cover * s.color.a;
                if (a <= 0) continue;
                if (s.cut) {
                    // A cut thins only what earlier shapes have painted; later ones can paint over
                    // the hole. The colour is left alone, so the rim of the hole does not darken.
                    out[3] *= 1 - a;
                    continue;
                }
                // Straight alpha "over".
                const float outA = a + out[3] * (1 - a);
                const float keep = out[3] * (1 - a);
                out[0] = (s.color.r * a + out[0] * keep) / outA;
                out[1] = (s.color.g * a + out[1] * keep) / outA;
                out[2] = (s.color.b * a + out[2] * keep) / outA;
                out[3] = outA;
            }
        }
    BleedIntoClear(rgba, w, h);
    std::vector<uint8_t> bytes(rgba.size());
    // Rounds to the nearest step, as a bare cast would cut downwards: 0.5 becomes 128, not 127.
    for (size_t i = 0; i < rgba.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
    return bytes;
}

} // namespace engine
