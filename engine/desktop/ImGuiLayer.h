// ImGuiLayer: Dear ImGui on the window (SDL2 events in, OpenGL 3 drawing out) for the
// developer panel and the advertisement card. Begin a frame before building windows, End
// after the world has drawn, before the swap.
#pragma once

#include "engine/desktop/DesktopWindow.h"

#include <vector>

namespace engine::desktop {

class ImGuiLayer {
public:
    // Throws DesktopError when a backend cannot start.
    explicit ImGuiLayer(const DesktopWindow& window);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Hands an event to ImGui; true when ImGui wants it for itself (a panel under the mouse,
    // a text field with the keyboard), so the game should not see it.
    bool ProcessEvent(const SDL_Event& e);
    bool wantsMouse() const;
    bool wantsKeyboard() const;
    // Whether a window that takes the mouse covered this point (window points) last frame. A
    // click that arrives with the move that brought the mouse there is judged by this, as
    // ImGui learns of the move only in its next frame.
    bool Covers(float x, float y) const;

    void BeginFrame();
    void EndFrame();

private:
    struct Area {
        float x0, y0, x1, y1;
    };
    bool inFrame_ = false;
    std::vector<Area> areas_;
};

} // namespace engine::desktop
