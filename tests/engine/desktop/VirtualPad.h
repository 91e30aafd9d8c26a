// A virtual game controller for the tests: SDL sees it as a plugged-in pad, and it records the
// rumbles asked of it.
#pragma once

#include <SDL.h>

#include <vector>

namespace desktop_test {

class VirtualPad {
public:
    struct RumbleCall {
        Uint16 low, high;
    };
    // Attaches the pad (SDL's joystick subsystem must be running).
    explicit VirtualPad(const char* name = "Test Pad");
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    int deviceIndex() const { return index_; }
    SDL_JoystickID instanceId() const;
    // The event SDL sends when the pad is plugged in / pulled out.
    SDL_Event Added() const;
    SDL_Event Removed() const;
    SDL_Event Button(SDL_GameControllerButton button, bool down) const;
    SDL_Event Axis(SDL_GameControllerAxis axis, Sint16 value) const;

    std::vector<RumbleCall> rumbles;

private:
    static int SDLCALL OnRumble(void* self, Uint16 low, Uint16 high);
    int index_ = -1;
    SDL_JoystickID id_ = -1;
};

} // namespace desktop_test
