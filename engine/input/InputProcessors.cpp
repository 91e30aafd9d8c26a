/*
 * Passes a value through a list of named processors in order, each working on the result of the
 * one before, so their order matters. A processor whose name or value type doesn't match is
 * skipped and leaves the value as it was. Validate reads the parameters ahead of time, while Apply
 * reads them again on each call.
 */
#include "engine/input/InputProcessors.h"

#include <algorithm>

namespace engine {

namespace {
// Keep in step with the branches of Apply, which doesn't consult this list: a name missing here
// would still run, but Validate would pass over it.
const char* const kApplied[] = {
    "invert",           "invertVector2",    "invertVector3", "scale",
    "scaleVector2",     "scaleVector3",     "clamp",         "normalize",
    "normalizeVector2", "normalizeVector3", "stickDeadzone", "axisDeadzone"};

// The format's defaults for a dead zone left unset (or set to 0).
constexpr float kDeadzoneMin = 0.125f;
constexpr float kDeadzoneMax = 0.925f;

bool Is(const NameAndParameters& p, std::string_view name) {
    return InputNameEquals(p.name, name);
}

// Below min reads 0, above max reads 1, between them [min, max] stretches to [0, 1].
float Deadzone(const NameAndParameters& p, float size) {
    // Expects a magnitude, not a signed value. With the default limits, 0.525 gives (0.525 -
    // 0.125) / 0.8 = 0.5.
    float min = p.Number("min", 0), max = p.Number("max", 0);
    if (min <= 0) min = kDeadzoneMin;
    if (max <= 0) max = kDeadzoneMax;
    if (size < min) return 0;
    // The second test also keeps the division below from a zero or negative range.
    if (size > max || max <= min) return 1;
    return (size - min) / (max - min);
}

// Maps [min, max] to [0, 1], or to [-1, 1] when `zero` lies above min (the value at zero reads 0).
float Normalize(const NameAndParameters& p, float v) {
    const float min = p.Number("min", 0), max = p.Number("max", 0);
    const float zero = std::max(p.Number("zero", 0), min);
    // An empty range would divide by zero. Otherwise the result isn't clamped: with min 0 and max
    // 10, 15 gives 1.5.
    if (max == min) return 0;
    const float t = (v - min) / (max - min);
    return min < zero ? 2 * t - 1 : t;
}
} // namespace

bool InputProcessors::IsApplied(std::string_view name) {
    return std::any_of(std::begin(kApplied), std::end(kApplied),
                       [&](const char* n) { return InputNameEquals(n, name); });
}

void InputProcessors::Validate(const NameAndParameters& processor) {
    if (!IsApplied(processor.name)) return;
    // Number is called only for its check of the parameter; the result is dropped.
    for (const auto& parameter : processor.parameters)
        processor.Number(parameter.key, 0);
}

Vec4 InputProcessors::Apply(const std::vector<NameAndParameters>& processors, Vec4 v,
                            InputValueType type) {
    for (const auto& p : processors) {
        if (Is(p, "invert") && type == InputValueType::Float) {
            v.x = -v.x;
        } else if (Is(p, "invertVector2") && type == InputValueType::Vector2) {
            // Without parameters both axes flip; an explicit 0 keeps that axis as it is.
            if (p.Number("invertX", 1) != 0) v.x = -v.x;
            if (p.Number("invertY", 1) != 0) v.y = -v.y;
        } else if (Is(p, "invertVector3") && type == InputValueType::Vector3) {
            if (p.Number("invertX", 1) != 0) v.x = -v.x;
            if (p.Number("invertY", 1) != 0) v.y = -v.y;
            if (p.Number("invertZ", 1) != 0) v.z = -v.z;
        } else if (Is(p, "scale") && type == InputValueType::Float) {
            // A factor of 0 counts as given and yields 0, unlike a dead zone limit of 0.
            v.x *= p.Number("factor", 1);
        } else if (Is(p, "scaleVector2") && type == InputValueType::Vector2) {
            v.x *= p.Number("x", 1);
            v.y *= p.Number("y", 1);
        } else if (Is(p, "scaleVector3") && type == InputValueType::Vector3) {
            v.x *= p.Number("x", 1);
            v.y *= p.Number("y", 1);
            v.z *= p.Number("z", 1);
        } else if (Is(p, "clamp") && type == InputValueType::Float) {
            // std::clamp needs a lower bound no greater than the upper one, so max is raised to
            // min. With min 0.5 and no max, the result is 0.5 for every input.
            v.x = std::clamp(v.x, p.Number("min", 0),
                             std::max(p.Number("min", 0), p.Number("max", 0)));
        } else if (Is(p, "normalize") && type == InputValueType::Float) {
            v.x = Normalize(p, v.x);
        } else if (Is(p, "axisDeadzone") && type == InputValueType::Float) {
            // The dead zone works on the magnitude and the sign is put back, so -0.525 gives -0.5
            // with the default limits.
            v.x = v.x < 0 ? -Deadzone(p, -v.x) : Deadzone(p, v.x);
        } else if (Is(p, "stickDeadzone") && type == InputValueType::Vector2) {
            Vec2 xy(v);
            const float len = glm::length(xy);
            // Only the length is remapped; the direction stays. With the default limits (0.3, 0.4)
            // has length 0.5, which becomes 0.46875, giving (0.28125, 0.375). A zero vector has no
            // length to divide by and stays zero.
            v = len > 0 ? Vec4(xy * (Deadzone(p, len) / len), 0, 0) : Vec4(0, 0, 0, 0);
        } else if (Is(p, "normalizeVector2") && type == InputValueType::Vector2) {
            Vec2 xy(v);
            if (float len = glm::length(xy); len > 0) xy /= len;
            v = Vec4(xy, 0, 0);
        } else if (Is(p, "normalizeVector3") && type == InputValueType::Vector3) {
            Vec3 xyz(v);
            if (float len = glm::length(xyz); len > 0) xyz /= len;
            v = Vec4(xyz, 0);
        }
    }
    return v;
}

} // namespace engine
