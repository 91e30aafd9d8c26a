// AppLifecycle: what the window and the system say about the program's life. Minimising the
// window pauses the game's frames until it is shown again; quitting, minimising and being sent
// to the background flush the stored preferences (onFlush); a resize marks the screen size
// for renewal.
#pragma once

#include <SDL.h>

#include <functional>

namespace engine::desktop {

class AppLifecycle {
public:
    // Writes the stored preferences to disk.
    std::function<void()> onFlush;

    // Takes the window and application events (true when `e` was one of them).
    bool Handle(const SDL_Event& e);

    bool paused() const { return paused_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit();
    // True once after the window's size changed.
    bool TakeResized();
    int flushCount() const { return flushes_; }

private:
    void Flush();

    bool paused_ = false;
    bool quit_ = false;
    bool resized_ = false;
    int flushes_ = 0;
};

} // namespace engine::desktop
