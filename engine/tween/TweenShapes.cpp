/*
 * Computes jump, shake and punch shapes from progress u, with no stored state. Shakes and punches
 * space their turning points evenly over the tween and pass Through a function that gives the
 * value at point i. Shake directions come from hashing the seed, so a path can be evaluated at any
 * u in any order.
 */
#include "engine/tween/TweenShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

uint32_t Hash(uint32_t seed, uint32_t i, uint32_t salt) {
    uint32_t x = seed ^ (i * 0x9E3779B9u) ^ (salt * 0x85EBCA6Bu);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float Unit(uint32_t seed, uint32_t i, uint32_t salt) {
    return static_cast<float>(Hash(seed, i, salt) >> 8) / static_cast<float>(1u << 24);
}

Vec3 RandomDirection(uint32_t seed, uint32_t i) {
    float z = 2 * Unit(seed, i, 1) - 1;
    float phi = 2 * std::numbers::pi_v<float> * Unit(seed, i, 2);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Direction of turning point i (1-based): roughly the reverse of the previous one, strayed by
// up to `randomness` degrees about a random perpendicular axis.
Vec3 ShakeDirection(const ShakeShape& s, int i) {
    Vec3 d = RandomDirection(s.seed, 0);
    for (int k = 2; k <= i; ++k) {
        Vec3 axis = glm::cross(d, RandomDirection(s.seed, static_cast<uint32_t>(k)));
        float len = glm::length(axis);
        // A random direction almost parallel to d gives no usable axis; a fixed one replaces it
        // before the division by len.
        if (len < 1e-4f)
            axis = glm::cross(d, std::abs(d.y) < 0.9f ? kUp : kRight), len = glm::length(axis);
        float angle =
            glm::radians(s.randomness) * (2 * Unit(s.seed, static_cast<uint32_t>(k), 3) - 1);
        d = glm::angleAxis(angle, axis / len) * -d;
    }
    return d;
}

// Linear interpolation through the turning points, with zero at both ends.
template <class KeyFn>
auto Through(float u, int points, KeyFn key) -> decltype(key(1)) {
    using V = decltype(key(1));
    if (!(u > 0) || u >= 1) return V(0);
    float pos = u * static_cast<float>(points + 1);
    // With 3 points, u = 0.5 gives pos 2, k 2 and f 0: exactly point 2. The min covers pos
    // rounding up to points + 1.
    int k = std::min(static_cast<int>(pos), points);
    float f = pos - static_cast<float>(k);
    V a = k == 0 ? V(0) : key(k);
    V b = k + 1 > points ? V(0) : key(k + 1);
    return a + (b - a) * f;
}

} // namespace

float JumpHeight(float u, int jumps) {
    if (!(u > 0) || u >= 1 || jumps < 1) return 0;
    float s = u * static_cast<float>(jumps);
    // Two jumps at u = 0.25 give s = 0.5 and height 1; at u = 0.5, f is 0 and the hop lands.
    float f = s - std::floor(s);
    return 4 * f * (1 - f);
}

int ShakePoints(float duration, int vibrato) {
    long n = std::lround(static_cast<double>(vibrato) * duration);
    return static_cast<int>(std::clamp(n, 1L, 200L));
}

Vec3 ShakeOffset(const ShakeShape& s, float u) {
    const int n = std::max(1, s.points);
    return Through(u, n, [&](int i) {
        float amplitude = s.fadeOut ? static_cast<float>(n - i + 1) / static_cast<float>(n) : 1.0f;
        return ShakeDirection(s, i) * s.strength * amplitude;
    });
}

float PunchFactor(float u, int points, float elasticity) {
    const int n = std::max(1, points);
    return Through(u, n, [&](int i) {
        // With n = 4 and elasticity 0.5 the points are 1, -0.375, 0.5, -0.125.
        float sign = i % 2 == 1 ? 1.0f : -elasticity;
        return sign * static_cast<float>(n - i + 1) / static_cast<float>(n);
    });
}

} // namespace engine
