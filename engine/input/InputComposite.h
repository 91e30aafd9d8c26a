// InputComposite: a binding made of parts, each part a control path of its own, read together
// as one value. The kinds, their parts (matched without regard to case) and parameters:
//   1DAxis(minValue=-1, maxValue=1, whichSideWins=0)  negative, positive             → float
//       both sides pressed: 0 neither wins (the midpoint), 1 positive wins, 2 negative wins
//   2DVector(mode=0), also named Dpad                 up, down, left, right          → Vector2
//       mode: 0 digital and normalized, 1 digital, 2 analog
//   3DVector(mode=0)                                  up, down, left, right, forward, backward
//       mode: 0 analog, 1 digital and normalized, 2 digital                         → Vector3
//   ButtonWithOneModifier, ButtonWithTwoModifiers     modifier (modifier1, modifier2), button
//                                                                                    → float
//   OneModifier, TwoModifiers                         modifier (modifier1, modifier2), binding
//                                                                    → the binding's value
// Digital parts read 1 from the default press point on. Two parts of one name are
// alternatives: the most actuated one counts. A modifier composite reads its button or binding
// only while every modifier is pressed; when it gates a button, the modifiers must have gone
// down first (modifiersOrder: 0 as just said, 1 always in order, 2 in any order;
// overrideModifiersNeedToBePressedFirst=true means any order).
#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputControl.h"
#include "engine/input/NameAndParameters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class InputComposite {
public:
    static constexpr int kMaxParts = 6;

    // What the map hands in for each part.
    struct Part {
        Vec4 value{0, 0, 0, 0}; // the most actuated alternative's value
        InputValueType type = InputValueType::Float;
        float magnitude = 0;
        uint64_t pressedSince = 0; // the change stamp it was pressed at; 0 while it is not
        bool isButton = false;     // bound to a button or key
    };
    struct Result {
        Vec4 value{0, 0, 0, 0};
        InputValueType type = InputValueType::Float;
        float magnitude = 0;
    };

    // The composite a binding's path names; nullopt when the kind is not known here. Throws
    // std::invalid_argument on a parameter out of range.
    static std::optional<InputComposite> FromPath(const NameAndParameters& path);
    // For messages: "1DAxis, 2DVector, ...".
    static const char* KnownKinds();

    const char* name() const;
    int partCount() const;
    // -1 when `part` is no part of this kind.
    int PartIndex(std::string_view part) const;
    // For messages: "up, down, left, right".
    std::string PartNames() const;
    // Modifier composites keep when each part was pressed.
    bool needsPressOrder() const { return kind_ == Kind::Modifiers; }
    // Whether a part's control may stand for the composite (a modifier's may not).
    bool Drives(int part) const { return kind_ != Kind::Modifiers || part == partCount() - 1; }
    // At rest it reads zero, so its value's size is how far it is actuated; a 1DAxis over an
    // uneven range rests at its midpoint instead.
    bool centred() const;

    // `parts` has partCount() entries.
    Result Compose(const Part* parts) const;

    enum class Kind : uint8_t { Axis, Vector2, Vector3, Modifiers };
    enum class Mode : uint8_t { Analog, Digital, DigitalNormalized };
    enum class Order : uint8_t { Default, Ordered, Unordered };

private:
    explicit InputComposite(int table) : table_(table) {}
    Result ComposeVector(const Part* parts, int count) const;
    Result ComposeModifiers(const Part* parts) const;

    int table_;
    Kind kind_ = Kind::Axis;
    Mode mode_ = Mode::DigitalNormalized;
    Order order_ = Order::Default;
    float minValue_ = -1, maxValue_ = 1;
    int whichSideWins_ = 0;
    bool gatesButton_ = false; // the gated part is a button (ButtonWith...)
};

} // namespace engine
