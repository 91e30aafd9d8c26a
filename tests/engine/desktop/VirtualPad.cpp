/*
 * Attaches a software joystick to SDL for as long as the object lives, and builds controller
 * events for a test to hand to its input code. The events are returned to the caller, not pushed
 * to SDL's queue. Added carries the device index and the others the instance id, as SDL's own
 * events do.
 */
#include "tests/engine/desktop/VirtualPad.h"

#include <stdexcept>
#include <string>

namespace desktop_test {

VirtualPad::VirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    // OnRumble gets this pointer back as self, so the pad must keep its address while attached;
    // the deleted copy operations help with that.
    desc.userdata = this;
    desc.Rumble = &VirtualPad::OnRumble;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    // The destructor doesn't run after this throw, and there is no attached pad to remove.
    if (index_ < 0) throw std::runtime_error(std::string("no virtual pad: ") + SDL_GetError());
    id_ = SDL_JoystickGetDeviceInstanceID(index_);
}

VirtualPad::~VirtualPad() {
    // Device indices shift as joysticks come and go, so the pad is looked up by its instance id
    // instead of index_.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
}

SDL_JoystickID VirtualPad::instanceId() const {
    return id_;
}

int SDLCALL VirtualPad::OnRumble(void* self, Uint16 low, Uint16 high) {
    static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
    // Zero tells SDL that the rumble succeeded.
    return 0;
}

SDL_Event VirtualPad::Added() const {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = index_;
    return e;
}

SDL_Event VirtualPad::Removed() const {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = id_;
    return e;
}

SDL_Event VirtualPad::Button(SDL_GameControllerButton button, bool down) const {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = id_;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event VirtualPad::Axis(SDL_GameControllerAxis axis, Sint16 value) const {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = id_;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

} // namespace desktop_test
