/*
 * Turns SDL events into paused, quit and resized flags that the caller polls, and calls onFlush
 * when the program may be about to stop.
 */
#include "engine/desktop/AppLifecycle.h"

namespace engine::desktop {

void AppLifecycle::Flush() {
    ++flushes_;
    if (onFlush) onFlush();
}

void AppLifecycle::RequestQuit() {
    // Several quit events in a row cause a single flush.
    if (quit_) return;
    quit_ = true;
    Flush();
}

bool AppLifecycle::TakeResized() {
    // Reading clears the flag, so several size events between two calls count as one.
    bool r = resized_;
    resized_ = false;
    return r;
}

bool AppLifecycle::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        RequestQuit();
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        // Saves first, because a mobile system may end an app in the background without further
        // notice.
        Flush();
        paused_ = true;
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        paused_ = false;
        return true;
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_LOWMEMORY:
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Hiding and minimising can both be reported for one action; only the first flushes.
            if (!paused_) Flush();
            paused_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            paused_ = false;
            resized_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            resized_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            RequestQuit();
            break;
        default:
            break;
        }
        return true;
    default:
        return false;
    }
}

} // namespace engine::desktop
