// GameControllers: the SDL game controllers that are plugged in, opened as they arrive and
// closed as they leave. Device input reads their events; the rumble backend shakes them.
#pragma once

#include <SDL.h>

#include <vector>

namespace engine::desktop {

class GameControllers {
public:
    // Starts SDL's game-controller subsystem (throws DesktopError when it cannot).
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens the controller at that device index (SDL_CONTROLLERDEVICEADDED); returns its
    // instance id, or -1 when it is not a game controller or cannot be opened.
    SDL_JoystickID Open(int deviceIndex);
    // Closes the controller of that instance id (SDL_CONTROLLERDEVICEREMOVED).
    void Close(SDL_JoystickID id);
    // Opens every game controller already attached.
    void OpenAttached();

    const std::vector<SDL_GameController*>& open() const { return open_; }
    SDL_GameController* Find(SDL_JoystickID id) const;
    static SDL_JoystickID IdOf(SDL_GameController* controller);

private:
    std::vector<SDL_GameController*> open_;
};

} // namespace engine::desktop
