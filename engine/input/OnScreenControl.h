// OnScreenControl: an area of the screen that drives an input control from pointer presses,
// so a touch or a click reaches actions bound to another device (a tap on the arena pulls
// "<Gamepad>/rightTrigger"). It drives a device of its own (the path's layout, made for
// on-screen controls), so a real gamepad's trigger and the touch never fight over one value.
//
// The area is in screen fractions, origin at the bottom left: [areaMin, areaMax]. It takes
// only presses that no UI element took (InputSystem's pointer blockers); the pointer that
// pressed it releases it, and so does disabling it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"

#include <string>

namespace engine {

class InputControl;

class OnScreenControl : public Component {
public:
    std::string controlPath;
    Vec2 areaMin{0, 0};
    Vec2 areaMax{1, 1};
    float pressedValue = 1;

    bool held() const { return held_; }
    bool Contains(Vec2 screenPosition, Vec2 screenSize) const;
    // The control it drives; nullptr until enabled, or when its device went away.
    InputControl* Target() const { return target_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class InputSystem;
    void Drop();

    InputControl* target_ = nullptr; // owned by the input system's on-screen device
    int deviceId_ = 0;
    bool held_ = false;
    int heldPointer_ = 0;
};

} // namespace engine
