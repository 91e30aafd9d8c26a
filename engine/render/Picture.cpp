#include "engine/render/Picture.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

HG_ENUM(engine::PictureShape::Kind, "Circle", "Ring", "Box", "BoxOutline", "Line", "Arc");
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
}
HG_ASSET(engine::Picture) {
    t.Field("width", &engine::Picture::width);
    t.Field("height", &engine::Picture::height);
    t.Field("shapes", &engine::Picture::shapes);
}

namespace engine {

namespace {

float RoundedBox(Vec2 p, Vec2 center, Vec2 half, float r) {
    r = std::min({r, half.x, half.y});
    const Vec2 q = glm::abs(p - center) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Whether `angle` (radians, any turn) lies on the anticlockwise sweep from `from` to `to`.
bool OnSweep(float angle, float from, float to) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const float span = std::fmod(std::fmod(to - from, kTurn) + kTurn, kTurn);
    const float at = std::fmod(std::fmod(angle - from, kTurn) + kTurn, kTurn);
    return span == 0 || at <= span;
}

} // namespace

float Picture::Distance(const PictureShape& s, Vec2 p) {
    switch (s.shape) {
    case PictureShape::Kind::Circle:
        return glm::length(p - s.center) - s.radius;
    case PictureShape::Kind::Ring:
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
    }
    return 1;
}

std::vector<uint8_t> Picture::Rasterize() const {
    const int w = std::max(width, 1), h = std::max(height, 1);
    std::vector<float> rgba(static_cast<size_t>(w) * h * 4, 0.0f);
    // One pixel of smoothing at the edge, in unit-square terms.
    const float pixel = 1.0f / static_cast<float>(std::min(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec2 p((x + 0.5f) / w, (y + 0.5f) / h);
            float* out = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (const PictureShape& s : shapes) {
                const float cover = std::clamp(0.5f - Distance(s, p) / pixel, 0.0f, 1.0f);
                const float a = cover * s.color.a;
                if (a <= 0) continue;
                // Straight alpha "over".
                const float outA = a + out[3] * (1 - a);
                const float keep = out[3] * (1 - a);
                out[0] = (s.color.r * a + out[0] * keep) / outA;
                out[1] = (s.color.g * a + out[1] * keep) / outA;
                out[2] = (s.color.b * a + out[2] * keep) / outA;
                out[3] = outA;
            }
        }
    std::vector<uint8_t> bytes(rgba.size());
    for (size_t i = 0; i < rgba.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
    return bytes;
}

} // namespace engine
