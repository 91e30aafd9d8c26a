/*
 * Holds the open SDL controllers and finds them by joystick instance id. A device index serves
 * only for opening, since it can shift as devices come and go, whereas the instance id stays with
 * a controller until it is unplugged.
 */
#include "engine/desktop/GameControllers.h"

#include "engine/desktop/DesktopError.h"

#include <algorithm>
#include <string>

namespace engine::desktop {

GameControllers::GameControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        throw DesktopError(std::string("cannot start SDL's game controllers: ") + SDL_GetError());
}

GameControllers::~GameControllers() {
    // Handles are closed while the subsystem that owns them is still running.
    for (SDL_GameController* c : open_)
        SDL_GameControllerClose(c);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_JoystickID GameControllers::IdOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

SDL_JoystickID GameControllers::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return -1;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL also announces controllers present at startup, so one may arrive here after OpenAttached
    // took it. Opening it again would add a second entry, and Close removes just one.
    if (id >= 0 && Find(id)) return id; // already open (added twice)
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return -1;
    open_.push_back(c);
    return IdOf(c);
}

void GameControllers::Close(SDL_JoystickID id) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [id](SDL_GameController* c) { return IdOf(c) == id; });
    if (it == open_.end()) return;
    SDL_GameControllerClose(*it);
    open_.erase(it);
}

void GameControllers::OpenAttached() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Open(i);
}

SDL_GameController* GameControllers::Find(SDL_JoystickID id) const {
    for (SDL_GameController* c : open_)
        if (IdOf(c) == id) return c;
    return nullptr;
}

} // namespace engine::desktop
