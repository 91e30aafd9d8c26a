// InputDevice: a mouse, pen, touchscreen, keyboard, gamepad, joystick or XR controller with its
// tree of controls. Built from a known layout by name; a layout may derive from another
// (Mouse, Pen and Touchscreen are Pointers), and paths like "<Pointer>/delta" match them all.
// Layouts files name for particular makes of a kind ("<XInputController>", "<DualShockGamepad>")
// stand for that kind here.
#pragma once

#include "engine/input/InputControl.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputDevice {
public:
    // Known layouts: "Mouse", "Pen", "Touchscreen", "Keyboard", "Gamepad", "Joystick",
    // "XRController" (and the makes that stand for one). Throws ArgumentOutOfRangeError for any
    // other.
    static std::unique_ptr<InputDevice> Create(std::string_view layout, int id, std::string name);
    static bool IsKnownLayout(std::string_view layout);
    // The layout's own spelling ("gamepad" → "Gamepad"); empty when unknown.
    static std::string CanonicalLayout(std::string_view layout);
    static constexpr int kTouchCount = 10;

    InputDevice(int id, std::string name, std::string layout, std::vector<std::string> baseLayouts);
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& layout() const { return layout_; }
    // The layout or one of its bases, case-insensitive.
    bool IsA(std::string_view layout) const;
    bool IsPointer() const { return IsA("Pointer"); }
    // "LeftHand", "RightHand": what paths like "<XRController>{LeftHand}/trigger" ask for.
    const std::vector<std::string>& usages() const { return usages_; }
    bool HasUsage(std::string_view usage) const;
    // Bindings see a change of usages once resolved again (InputSystem::SetDeviceUsages).
    void SetUsages(std::vector<std::string> usages) { usages_ = std::move(usages); }
    // Made for on-screen controls rather than present in hardware.
    bool isVirtual() const { return virtual_; }
    void SetVirtual(bool value) { virtual_ = value; }

    const std::vector<std::unique_ptr<InputControl>>& controls() const { return controls_; }
    // Every control, depth first.
    const std::vector<InputControl*>& allControls() const { return all_; }
    // "leftStick/up", case-insensitive; nullptr when absent.
    InputControl* FindControl(std::string_view relativePath) const;
    InputControl& Control(std::string_view relativePath) const; // throws when absent

    InputControl& AddControl(std::string name, std::string layout, InputValueType type);

    // Sets a control's value and everything that follows from it (a stick's axes, a dpad from
    // its buttons, the keyboard's anyKey). Each control whose value changes, and `control`
    // itself when `force` is set, gets `stamp`.
    void Write(InputControl& control, const Vec4& value, uint64_t stamp, bool force = false);

private:
    friend class InputControl;
    void Adopt(InputControl& control) { all_.push_back(&control); }
    static void Set(InputControl& c, const Vec4& v, uint64_t stamp, bool force);
    static void DeriveChildren(InputControl& c, uint64_t stamp);

    int id_;
    std::string name_;
    std::string layout_;
    std::vector<std::string> bases_;
    std::vector<std::string> usages_;
    bool virtual_ = false;
    std::vector<std::unique_ptr<InputControl>> controls_;
    std::vector<InputControl*> all_;
    InputControl* anyKey_ = nullptr;
    // The keyboard's shift, ctrl and alt follow their left and right keys.
    struct Either {
        InputControl* both;
        InputControl* left;
        InputControl* right;
    };
    std::vector<Either> either_;
};

} // namespace engine
