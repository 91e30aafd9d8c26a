// ImGuiLayer: Dear ImGui on the window (SDL2 events in, OpenGL 3 drawing out) for the
// developer panel and the advertisement card. Begin a frame before building windows, End
// after the world has drawn, before the swap.
#pragma once

#include "engine/desktop/DesktopWindow.h"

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

    void BeginFrame();
    void EndFrame();

private:
    bool inFrame_ = false;
};

} // namespace engine::desktop
