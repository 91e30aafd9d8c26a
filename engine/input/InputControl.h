// InputControl: one named control of an input device (a button, a key, an axis, a stick, a
// position, a touch...) holding its current value. Controls form a tree under their device.
// Only the InputSystem writes values (from queued device events); a stick's x/y/up/down/left/
// right children follow the stick, and a dpad follows its four buttons.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputDevice;

// What ReadValue<T> may read from a control: Float (buttons, keys, axes), Vector2, Vector3 or
// Quaternion (stored as x, y, z, w).
enum class InputValueType : uint8_t { Float, Vector2, Vector3, Quaternion };

const char* InputValueTypeName(InputValueType type);
// How far a value of that type is from its default: |x|, or the vector's length.
float InputMagnitude(const Vec4& value, InputValueType type);

// How a child control's value follows its parent's vector.
enum class ControlDerivation : uint8_t { None, X, Y, Up, Down, Left, Right };

class InputControl {
public:
    InputControl(InputDevice& device, InputControl* parent, std::string name, std::string layout,
                 InputValueType type);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    const std::string& name() const { return name_; }
    // Other names paths may use: "1" for digit1, "#(a)" for the key that types 'a'.
    const std::vector<std::string>& aliases() const { return aliases_; }
    // The name or an alias, case-insensitive; `pattern` may hold '*'.
    bool IsNamed(std::string_view name) const;
    bool NameMatches(std::string_view pattern) const;
    // "Button", "Key", "Axis", "Stick", "Dpad", "Vector2", "Vector3", "Quaternion", "Touch".
    const std::string& layout() const { return layout_; }
    // The layout or one it derives from ("Key" is a "Button"; "Stick" and "Dpad" are "Vector2").
    bool IsLayout(std::string_view layout) const;
    InputValueType valueType() const { return type_; }
    InputDevice& device() const { return *device_; }
    InputControl* parent() const { return parent_; }
    const std::vector<std::unique_ptr<InputControl>>& children() const { return children_; }
    // By name or alias, case-insensitive, direct children only.
    InputControl* FindChild(std::string_view name) const;
    // Throws ArgumentOutOfRangeError when absent.
    InputControl& Child(std::string_view name) const;
    // "leftStick/up", relative to this control.
    InputControl* FindDescendant(std::string_view relativePath) const;
    const std::vector<std::string>& usages() const { return usages_; }
    bool HasUsage(std::string_view usage) const;
    // "/Gamepad/leftStick/up"
    std::string path() const;

    const Vec4& value() const { return value_; }
    float magnitude() const { return Magnitude(value_); }
    float Magnitude(const Vec4& v) const { return InputMagnitude(v, type_); }
    bool IsPressed(float pressPoint) const { return magnitude() >= pressPoint; }
    // Motion controls (pointer delta, scroll) sum the events of one update and return to zero
    // at the next update that brings none.
    bool accumulates() const { return accumulates_; }
    ControlDerivation derivation() const { return derivation_; }
    // The input system's stamp of the last change batch that changed this control.
    uint64_t changeStamp() const { return changeStamp_; }
    // A dpad: its vector is made from its up/down/left/right buttons.
    bool composedFromChildren() const { return composed_; }

    // Building a device layout.
    InputControl& AddChild(std::string name, std::string layout, InputValueType type,
                           ControlDerivation derivation = ControlDerivation::None);
    InputControl& AddUsage(std::string usage);
    InputControl& AddAlias(std::string alias);
    InputControl& SetAccumulates(bool value);
    InputControl& SetComposedFromChildren(bool value);

private:
    friend class InputDevice;
    friend class InputSystem;

    InputDevice* device_;
    InputControl* parent_;
    std::string name_;
    std::string layout_;
    InputValueType type_;
    ControlDerivation derivation_ = ControlDerivation::None;
    bool accumulates_ = false;
    bool composed_ = false;
    std::vector<std::string> usages_;
    std::vector<std::string> aliases_;
    std::vector<std::unique_ptr<InputControl>> children_;
    Vec4 value_{0, 0, 0, 0};
    // Set by the InputSystem: the stamp of the last change batch that changed this control.
    uint64_t changeStamp_ = 0;
    // Motion summed during the current update, and whether any arrived.
    Vec4 pending_{0, 0, 0, 0};
    bool pendingWritten_ = false;
};

// Case-insensitive compare, and a glob where '*' matches any run of characters.
bool InputNameEquals(std::string_view a, std::string_view b);
bool InputNameMatches(std::string_view pattern, std::string_view name);

} // namespace engine
