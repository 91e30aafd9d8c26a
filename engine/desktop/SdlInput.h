// SdlInput: turns SDL's device events into the input system's events. The mouse and touches
// both drive pointers (the mouse its Mouse device, fingers the Touchscreen's touches), in
// screen pixels from the bottom-left: presses, releases and drags (a drag is what moves the
// pointer and makes "<Pointer>/delta"; a mouse hovering without a button moves nothing).
// Keys feed the Keyboard; each game controller feeds a Gamepad (the first one the standard
// Gamepad device, later ones Gamepad devices of their own) with its buttons, sticks and
// triggers; a controller pulled out lets go of everything it held. SDL's copies of touches as mouse
// events (and of mouse events as touches) are dropped, so nothing arrives twice.
#pragma once

#include "engine/core/Math.h"

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class InputDevice;
class InputSystem;
} // namespace engine

namespace engine::desktop {

class GameControllers;

class SdlInput {
public:
    // `controllers` may be null (no game controllers).
    SdlInput(InputSystem& input, GameControllers* controllers);

    // The window's size in points and its drawable size in pixels.
    void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // A window point (origin top-left) in screen pixels (origin bottom-left).
    Vec2 ToScreen(int x, int y) const;

    // Feeds one event; true when it was a device event this class handles.
    bool Handle(const SDL_Event& e);
    // Whether mouse events reach the game (false while a developer panel holds the mouse).
    void SetMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
    void SetKeyboardEnabled(bool enabled) { keyboardEnabled_ = enabled; }

    // The keyboard control an SDL key feeds ("w", "space", "upArrow"...), empty when none.
    static std::string_view KeyName(SDL_Scancode key);
    // The gamepad control an SDL controller button feeds ("buttonSouth", "dpad/up"...).
    static std::string_view ButtonName(SDL_GameControllerButton button);
    // Stick values below this length read as rest.
    static constexpr float kStickDeadZone = 0.12f;

private:
    struct Pad {
        SDL_JoystickID id = -1;
        int deviceId = 0;
        bool added = false; // an extra device was made for it
        Vec2 left{0, 0}, right{0, 0};
    };
    struct Finger {
        SDL_FingerID finger = 0;
        bool down = false;
    };

    void HandleMouse(const SDL_Event& e);
    void HandleFinger(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& e);
    void PadAdded(int deviceIndex);
    void PadRemoved(SDL_JoystickID id);
    Pad* FindPad(SDL_JoystickID id);
    InputDevice* DeviceOf(const Pad& pad) const;
    void HandleButton(const SDL_ControllerButtonEvent& e);
    void HandleAxis(const SDL_ControllerAxisEvent& e);
    int TouchSlot(SDL_FingerID finger, bool claim);
    static Vec2 Stick(Vec2 raw);

    InputSystem& input_;
    GameControllers* controllers_;
    float scaleX_ = 1, scaleY_ = 1;
    int windowHeight_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    bool mouseEnabled_ = true, keyboardEnabled_ = true;
    uint32_t mouseButtons_ = 0; // buttons held, by SDL_BUTTON mask
    std::vector<Pad> pads_;
    std::vector<int> spareDevices_; // extra Gamepad devices whose controller left
    std::vector<Finger> fingers_;
};

} // namespace engine::desktop
