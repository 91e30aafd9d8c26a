/*
 * Turns the readings of a composite binding's parts into one value, type and magnitude. FromPath
 * finds the kind in a fixed table and checks its parameters; the object then keeps the table row,
 * from which part names and counts are read back. Compose picks the arithmetic by kind and expects
 * the parts in the order of that row, which PartIndex gives. Nothing is kept between calls, so
 * press order comes only from the stamps in the parts.
 */
#include "engine/input/InputComposite.h"

#include "engine/input/InputAction.h"

#include <stdexcept>

namespace engine {

namespace {
using Kind = InputComposite::Kind;

struct KindInfo {
    const char* name;
    Kind kind;
    int partCount;
    const char* parts[InputComposite::kMaxParts];
    bool gatesButton;
};

// Part order within a row matters: ComposeVector reads the directions by index, and
// ComposeModifiers takes the last part as the gated one.
const KindInfo kKinds[] = {
    {"1DAxis", Kind::Axis, 2, {"negative", "positive"}, false},
    {"2DVector", Kind::Vector2, 4, {"up", "down", "left", "right"}, false},
    {"Dpad", Kind::Vector2, 4, {"up", "down", "left", "right"}, false},
    {"3DVector", Kind::Vector3, 6, {"up", "down", "left", "right", "forward", "backward"}, false},
    {"ButtonWithOneModifier", Kind::Modifiers, 2, {"modifier", "button"}, true},
    {"ButtonWithTwoModifiers", Kind::Modifiers, 3, {"modifier1", "modifier2", "button"}, true},
    {"OneModifier", Kind::Modifiers, 2, {"modifier", "binding"}, false},
    {"TwoModifiers", Kind::Modifiers, 3, {"modifier1", "modifier2", "binding"}, false},
};

// Number yields a float, so the exact comparisons reject 1.5 before the cast could truncate it to
// 1.
int Choice(const NameAndParameters& p, std::string_view key, int fallback, const char* what) {
    const float v = p.Number(key, static_cast<float>(fallback));
    if (v != 0 && v != 1 && v != 2)
        throw std::invalid_argument(std::string(what) + " must be 0, 1 or 2");
    return static_cast<int>(v);
}

bool Pressed(const InputComposite::Part& p) {
    return p.magnitude >= InputAction::kDefaultPressPoint;
}
} // namespace

const char* InputComposite::KnownKinds() {
    return "1DAxis, 2DVector, Dpad, 3DVector, ButtonWithOneModifier, ButtonWithTwoModifiers, "
           "OneModifier, TwoModifiers";
}

std::optional<InputComposite> InputComposite::FromPath(const NameAndParameters& path) {
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
        const KindInfo& info = kKinds[i];
        if (!InputNameEquals(info.name, path.name)) continue;
        InputComposite c(i);
        c.kind_ = info.kind;
        c.gatesButton_ = info.gatesButton;
        switch (info.kind) {
        case Kind::Axis:
            c.minValue_ = path.Number("minValue", -1);
            c.maxValue_ = path.Number("maxValue", 1);
            c.whichSideWins_ = Choice(path, "whichSideWins", 0, "whichSideWins");
            break;
        case Kind::Vector2: {
            const Mode modes[] = {Mode::DigitalNormalized, Mode::Digital, Mode::Analog};
            c.mode_ = modes[Choice(path, "mode", 0, "composite mode")];
            break;
        }
        case Kind::Vector3: {
            const Mode modes[] = {Mode::Analog, Mode::DigitalNormalized, Mode::Digital};
            c.mode_ = modes[Choice(path, "mode", 0, "composite mode")];
            break;
        }
        case Kind::Modifiers:
            c.order_ = static_cast<Order>(Choice(path, "modifiersOrder", 0, "modifiersOrder"));
            // The override parameter counts only while modifiersOrder is 0; an explicit 1 or 2
            // stands.
            if (c.order_ == Order::Default &&
                path.Number("overrideModifiersNeedToBePressedFirst", 0) != 0)
                c.order_ = Order::Unordered;
            break;
        }
        return c;
    }
    return std::nullopt;
}

const char* InputComposite::name() const {
    return kKinds[table_].name;
}

int InputComposite::partCount() const {
    return kKinds[table_].partCount;
}

int InputComposite::PartIndex(std::string_view part) const {
    for (int i = 0; i < partCount(); ++i)
        if (InputNameEquals(kKinds[table_].parts[i], part)) return i;
    return -1;
}

std::string InputComposite::PartNames() const {
    std::string out;
    for (int i = 0; i < partCount(); ++i)
        out += (i ? ", " : "") + std::string(kKinds[table_].parts[i]);
    return out;
}

bool InputComposite::centred() const {
    // A range of -1 to 1 has its midpoint at zero; 0 to 1 rests at 0.5, a nonzero value without
    // any actuation.
    return kind_ != Kind::Axis || minValue_ + maxValue_ == 0;
}

InputComposite::Result InputComposite::Compose(const Part* parts) const {
    switch (kind_) {
    case Kind::Axis: {
        const float negative = parts[0].magnitude, positive = parts[1].magnitude;
        // Any actuation above zero counts here, not the press point that digital vectors use.
        bool negativeOn = negative > 0, positiveOn = positive > 0;
        // With a range of 0 to 1 the midpoint is 0.5: a positive part at 0.5 gives 0.5 + 0.5 * 0.5
        // = 0.75, while the magnitude stays the part's own 0.5.
        const float mid = (minValue_ + maxValue_) / 2;
        Result r;
        r.value.x = mid;
        if (negativeOn && positiveOn) {
            // The magnitude stays 0, so a tie reads as unactuated.
            if (whichSideWins_ == 0) return r;
            (whichSideWins_ == 1 ? negativeOn : positiveOn) = false;
        }
        if (negativeOn) {
            r.value.x = mid - (mid - minValue_) * negative;
            r.magnitude = negative;
        } else if (positiveOn) {
            r.value.x = mid + (maxValue_ - mid) * positive;
            r.magnitude = positive;
        }
        return r;
    }
    case Kind::Vector2:
        return ComposeVector(parts, 4);
    case Kind::Vector3:
        return ComposeVector(parts, 6);
    case Kind::Modifiers:
        return ComposeModifiers(parts);
    }
    return {};
}

InputComposite::Result InputComposite::ComposeVector(const Part* parts, int count) const {
    float p[kMaxParts] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < count; ++i)
        p[i] = mode_ == Mode::Analog ? parts[i].magnitude : Pressed(parts[i]) ? 1.0f : 0.0f;
    Result r;
    if (count == 4) {
        // Opposite parts cancel. Up and right give (1, 1) when digital, and normalizing makes each
        // about 0.707; the length test avoids dividing a zero vector by zero.
        Vec2 xy(p[3] - p[2], p[0] - p[1]);
        if (mode_ == Mode::DigitalNormalized)
            if (float len = glm::length(xy); len > 0) xy /= len;
        r.value = Vec4(xy, 0, 0);
        r.type = InputValueType::Vector2;
    } else {
        Vec3 xyz(p[3] - p[2], p[0] - p[1], p[4] - p[5]);
        if (mode_ == Mode::DigitalNormalized)
            if (float len = glm::length(xyz); len > 0) xyz /= len;
        r.value = Vec4(xyz, 0);
        r.type = InputValueType::Vector3;
    }
    // Measured after normalizing, so a diagonal has magnitude 1 in normalized mode and about 1.41
    // in plain digital mode.
    r.magnitude = InputMagnitude(r.value, r.type);
    return r;
}

InputComposite::Result InputComposite::ComposeModifiers(const Part* parts) const {
    const int gated = partCount() - 1;
    const Part& target = parts[gated];
    Result r;
    // Set before the early returns, so a blocked composite still reports the right type with its
    // zero value.
    r.type = gatesButton_ ? InputValueType::Float : target.type;
    // By default only buttons and keys need their modifiers first; a stick already held over
    // passes once the modifiers are down.
    const bool ordered =
        order_ == Order::Ordered || (order_ == Order::Default && (gatesButton_ || target.isButton));
    // With the modifier stamped 5 and the target 7 the value passes; 7 and 5 block it, and equal
    // stamps pass.
    for (int i = 0; i < gated; ++i) {
        if (!Pressed(parts[i])) return r;
        // Shift pressed after B is not Shift+B.
        if (ordered && (target.pressedSince == 0 || parts[i].pressedSince > target.pressedSince))
            return r;
    }
    r.value = gatesButton_ ? Vec4(target.magnitude, 0, 0, 0) : target.value;
    r.magnitude = InputMagnitude(r.value, r.type);
    return r;
}

} // namespace engine
