/*
 * Handle() sorts each SDL event by type and passes it to one handler, which converts the values
 * and queues the result on the input system. State kept between events ties them together: held
 * mouse buttons, the slot of each finger, and the controllers in use with their last stick
 * positions. That state lets a release find its press and lets one stick axis be combined with the
 * other. Positions depend on the sizes from SetWindowSize(), so it has to run before pointer or
 * touch events and after every resize.
 */
#include "engine/desktop/SdlInput.h"

#include "engine/desktop/GameControllers.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::desktop {

namespace {

// Bounds the finger slots, whose indices are also the touch numbers given to QueueTouch().
constexpr int kMaxFingers = InputDevice::kTouchCount;

// Other buttons, such as the side ones, give nullopt, and the callers then ignore the event.
std::optional<MouseButton> ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// The negative range is one step longer: -32768 / 32767 falls just below -1, hence the clamp.
float Axis(int16_t v) {
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

SdlInput::SdlInput(InputSystem& input, GameControllers* controllers)
    : input_(input), controllers_(controllers) {
    // The slots are made once and reused, so an index from TouchSlot() stays valid for the
    // object's lifetime.
    fingers_.resize(kMaxFingers);
    pads_.reserve(4);
}

void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth,
                             int drawableHeight) {
    // Sizes are raised to at least 1, so a window reporting zero cannot cause a division by zero
    // in the scales.
    windowHeight_ = std::max(windowHeight, 1);
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    scaleX_ = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(windowWidth, 1));
    scaleY_ = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
}

// The half moves the point to the middle of its window unit before scaling. With an 800x600 window
// and a 1600x1200 drawable, (0, 0) becomes (1, 1199) and (0, 599) becomes (1, 1).
Vec2 SdlInput::ToScreen(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) * scaleX_,
            (static_cast<float>(windowHeight_ - y) - 0.5f) * scaleY_};
}

// True tells only that the type belongs here: a handler may still have dropped the event, for
// instance while the mouse is disabled.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        HandleMouse(e);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        HandleFinger(e);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e.key);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        PadAdded(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        PadRemoved(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandleButton(e.cbutton);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        HandleAxis(e.caxis);
        return true;
    default:
        return false;
    }
}

void SdlInput::HandleMouse(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
        if (e.button.which == SDL_TOUCH_MOUSEID || !mouseEnabled_) return;
        auto button = ButtonOf(e.button.button);
        if (!button) return;
        // Only presses that were passed on are remembered. The release and motion cases test this
        // mask, so a press dropped above brings neither a drag nor a release after it.
        mouseButtons_ |= SDL_BUTTON(e.button.button);
        input_.QueuePointerDown(ToScreen(e.button.x, e.button.y), PointerKind::Mouse, *button);
        return;
    }
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        auto button = ButtonOf(e.button.button);
        // A release always follows its press, even when the panel took the mouse meanwhile.
        if (!button || !(mouseButtons_ & SDL_BUTTON(e.button.button))) return;
        mouseButtons_ &= ~SDL_BUTTON(e.button.button);
        input_.QueuePointerUp(ToScreen(e.button.x, e.button.y), PointerKind::Mouse, *button);
        return;
    }
    case SDL_MOUSEMOTION:
        // mouseEnabled_ is not tested here, so a drag that began before the mouse was disabled
        // goes on until its release.
        if (e.motion.which == SDL_TOUCH_MOUSEID || mouseButtons_ == 0) return;
        input_.QueuePointerMove(ToScreen(e.motion.x, e.motion.y), PointerKind::Mouse);
        return;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID || !mouseEnabled_) return;
        // A flipped wheel reports its amounts with the opposite sign; this brings both kinds to
        // one direction.
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input_.QueueScroll(Vec2(e.wheel.preciseX, e.wheel.preciseY) * sign);
        return;
    }
    default:
        return;
    }
}

// Finds the slot of a finger that is down; with `claim`, a new finger takes the lowest free one.
// If fingers 7 and 9 hold slots 0 and 1 and 7 lifts, the next finger gets slot 0 while 9 stays on
// 1, so a touch keeps its number throughout. The search for an existing slot comes first, so a
// repeated press cannot occupy two.
int SdlInput::TouchSlot(SDL_FingerID finger, bool claim) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i].down && fingers_[i].finger == finger) return i;
    if (!claim) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (!fingers_[i].down) {
            fingers_[i] = {finger, true};
            return i;
        }
    return -1; // more fingers than the touchscreen tracks
}

void SdlInput::HandleFinger(const SDL_Event& e) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives touches as fractions of the window from the top-left, so they scale straight to
    // the drawable size. A y of 0.25 on a height of 1200 gives 900 from the bottom.
    const Vec2 position{std::clamp(f.x, 0.0f, 1.0f) * static_cast<float>(drawableWidth_),
                        (1.0f - std::clamp(f.y, 0.0f, 1.0f)) * static_cast<float>(drawableHeight_)};
    if (e.type == SDL_FINGERDOWN) {
        int slot = TouchSlot(f.fingerId, true);
        if (slot >= 0) input_.QueueTouch(slot, TouchPhase::Began, position);
        return;
    }
    int slot = TouchSlot(f.fingerId, false);
    // A finger that found no free slot when it landed has its moves and its release ignored too.
    if (slot < 0) return;
    if (e.type == SDL_FINGERMOTION) {
        input_.QueueTouch(slot, TouchPhase::Moved, position);
    } else {
        input_.QueueTouch(slot, TouchPhase::Ended, position);
        // Frees the slot for the next finger. Without this, lifted fingers would use up the slots
        // and new touches would be refused.
        fingers_[slot].down = false;
    }
}

// Works from scancodes, so a name stands for a key's place on the keyboard, whatever the layout
// prints there. The views point at string literals and stay valid for good.
std::string_view SdlInput::KeyName(SDL_Scancode key) {
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                        "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                        "s", "t", "u", "v", "w", "x", "y", "z"};
        return letters[key - SDL_SCANCODE_A];
    }
    // SDL numbers the digits 1 to 9 and then 0, so 0 cannot be reached by this subtraction and has
    // its own case below.
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) {
        static const char* digits[] = {"digit1", "digit2", "digit3", "digit4", "digit5",
                                       "digit6", "digit7", "digit8", "digit9"};
        return digits[key - SDL_SCANCODE_1];
    }
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F12) {
        static const char* fs[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                   "f7", "f8", "f9", "f10", "f11", "f12"};
        return fs[key - SDL_SCANCODE_F1];
    }
    switch (key) {
    case SDL_SCANCODE_0:
        return "digit0";
    case SDL_SCANCODE_SPACE:
        return "space";
    case SDL_SCANCODE_RETURN:
        return "enter";
    case SDL_SCANCODE_KP_ENTER:
        return "numpadEnter";
    case SDL_SCANCODE_ESCAPE:
        return "escape";
    case SDL_SCANCODE_TAB:
        return "tab";
    case SDL_SCANCODE_BACKSPACE:
        return "backspace";
    case SDL_SCANCODE_GRAVE:
        return "backquote";
    case SDL_SCANCODE_MINUS:
        return "minus";
    case SDL_SCANCODE_EQUALS:
        return "equals";
    case SDL_SCANCODE_DELETE:
        return "delete";
    case SDL_SCANCODE_INSERT:
        return "insert";
    case SDL_SCANCODE_HOME:
        return "home";
    case SDL_SCANCODE_END:
        return "end";
    case SDL_SCANCODE_PAGEUP:
        return "pageUp";
    case SDL_SCANCODE_PAGEDOWN:
        return "pageDown";
    case SDL_SCANCODE_UP:
        return "upArrow";
    case SDL_SCANCODE_DOWN:
        return "downArrow";
    case SDL_SCANCODE_LEFT:
        return "leftArrow";
    case SDL_SCANCODE_RIGHT:
        return "rightArrow";
    case SDL_SCANCODE_LSHIFT:
        return "leftShift";
    case SDL_SCANCODE_RSHIFT:
        return "rightShift";
    case SDL_SCANCODE_LCTRL:
        return "leftCtrl";
    case SDL_SCANCODE_RCTRL:
        return "rightCtrl";
    case SDL_SCANCODE_LALT:
        return "leftAlt";
    case SDL_SCANCODE_RALT:
        return "rightAlt";
    default:
        return {};
    }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& e) {
    // Auto-repeat would queue a held key as pressed again and again.
    if (e.repeat) return;
    const bool down = e.type == SDL_KEYDOWN;
    // Only presses are blocked while the keyboard is disabled; releases go on to the check below.
    if (down && !keyboardEnabled_) return;
    std::string_view name = KeyName(e.keysym.scancode);
    if (name.empty()) return;
    if (InputDevice* keyboard = input_.FindDevice("Keyboard"))
        if (InputControl* key = keyboard->FindControl(name)) {
            // A key let go while the panel had the keyboard still comes up.
            if (!down && key->value().x == 0) return;
            input_.QueueValue(*key, down ? 1.0f : 0.0f);
        }
}

std::string_view SdlInput::ButtonName(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "buttonSouth";
    case SDL_CONTROLLER_BUTTON_B:
        return "buttonEast";
    case SDL_CONTROLLER_BUTTON_X:
        return "buttonWest";
    case SDL_CONTROLLER_BUTTON_Y:
        return "buttonNorth";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "select";
    case SDL_CONTROLLER_BUTTON_START:
        return "start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return "leftStickPress";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return "rightStickPress";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "dpad/right";
    default:
        return {};
    }
}

// The pointer is into pads_, so it must not be kept across PadAdded() or PadRemoved(), which can
// move the elements.
SdlInput::Pad* SdlInput::FindPad(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

// Looks the device up by id each time. The result can be null, which the callers check.
InputDevice* SdlInput::DeviceOf(const Pad& pad) const {
    return input_.FindDevice(pad.deviceId);
}

// SDL's added event carries a device index, while the other controller events carry an instance
// id. Open() turns the one into the other, and that id is the key for everything later. A negative
// id, or one already listed, adds nothing.
void SdlInput::PadAdded(int deviceIndex) {
    if (!controllers_) return;
    SDL_JoystickID id = controllers_->Open(deviceIndex);
    if (id < 0 || FindPad(id)) return;
    Pad pad;
    pad.id = id;
    // The standard Gamepad device serves the first controller; others get one of their own,
    // kept when they leave for the next to come.
    InputDevice* standard = input_.FindDevice("Gamepad");
    // A device is in use exactly while some entry in pads_ names it; there is no separate flag to
    // keep in step.
    auto taken = [&](int deviceId) {
        return std::any_of(pads_.begin(), pads_.end(),
                           [&](const Pad& p) { return p.deviceId == deviceId; });
    };
    // Tried in order: the standard device, a spare, a new one. With two controllers connected, the
    // second has its own device; if the first leaves, the next to arrive gets the standard device
    // again and the second is undisturbed.
    if (standard && !taken(standard->id())) {
        pad.deviceId = standard->id();
    } else if (!spareDevices_.empty()) {
        pad.deviceId = spareDevices_.back();
        spareDevices_.pop_back();
    } else {
        SDL_GameController* c = controllers_->Find(id);
        const char* name = c ? SDL_GameControllerName(c) : nullptr;
        pad.deviceId = input_.AddDevice("Gamepad", name ? name : "Gamepad").id();
        pad.added = true;
    }
    pads_.push_back(pad);
}

// The order matters: the device is looked up through the pad's entry, so the releases are queued
// before the entry is erased. Closing comes last and happens even for an id that was never listed.
void SdlInput::PadRemoved(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it != pads_.end()) {
        // Let go of everything it held, so no action stays pressed.
        if (InputDevice* d = DeviceOf(*it)) {
            for (const auto& c : d->controls()) {
                // A control composed from children is released through them, each held child on
                // its own. Controls already at zero queue nothing.
                if (c->composedFromChildren()) {
                    for (const auto& child : c->children())
                        if (child->value() != Vec4(0)) input_.QueueValue(*child, 0.0f);
                } else if (c->value() != Vec4(0)) {
                    input_.QueueValue(*c, Vec4(0));
                }
            }
        }
        InputDevice* standard = input_.FindDevice("Gamepad");
        // The standard device is not put among the spares: erasing the entry is enough to make it
        // free again, and listing it too could give it to two controllers.
        if (!standard || it->deviceId != standard->id()) spareDevices_.push_back(it->deviceId);
        pads_.erase(it);
    }
    if (controllers_) controllers_->Close(id);
}

void SdlInput::HandleButton(const SDL_ControllerButtonEvent& e) {
    Pad* pad = FindPad(e.which);
    if (!pad) return;
    InputDevice* d = DeviceOf(*pad);
    std::string_view name = ButtonName(static_cast<SDL_GameControllerButton>(e.button));
    if (!d || name.empty()) return;
    if (InputControl* c = d->FindControl(name))
        input_.QueueValue(*c, e.state == SDL_PRESSED ? 1.0f : 0.0f);
}

Vec2 SdlInput::Stick(Vec2 raw) {
    float length = glm::length(raw);
    if (length < kStickDeadZone) return {0, 0};
    return length > 1 ? raw / length : raw;
}

// An axis event brings one coordinate only. It is stored raw in the pad, and the whole stick is
// then queued from the stored pair, so the dead zone sees both axes.
void SdlInput::HandleAxis(const SDL_ControllerAxisEvent& e) {
    Pad* pad = FindPad(e.which);
    if (!pad) return;
    InputDevice* d = DeviceOf(*pad);
    if (!d) return;
    const float v = Axis(e.value);
    switch (e.axis) {
    // SDL's stick y grows downwards; ours grows up.
    case SDL_CONTROLLER_AXIS_LEFTX:
        pad->left.x = v;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        pad->left.y = -v;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        pad->right.x = v;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        pad->right.y = -v;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        // Triggers are single values with no dead zone; anything below zero counts as released.
        // They return here because the code after the switch is for sticks.
        input_.QueueValue(d->Control("leftTrigger"), std::max(v, 0.0f));
        return;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        input_.QueueValue(d->Control("rightTrigger"), std::max(v, 0.0f));
        return;
    default:
        return;
    }
    const bool left = e.axis == SDL_CONTROLLER_AXIS_LEFTX || e.axis == SDL_CONTROLLER_AXIS_LEFTY;
    input_.QueueValue(d->Control(left ? "leftStick" : "rightStick"),
                      Stick(left ? pad->left : pad->right));
}

} // namespace engine::desktop
