// DevPanelView: draws the developer panel (Dear ImGui) from plain data: the level list with a
// button per level, the frame-rate counter switch, and the counter itself in a corner. What a
// pick does is the caller's (it stores the level numbers and loads the level).
#pragma once

#include "engine/core/FrameTimings.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::desktop {

struct DevPanelModel {
    bool open = false;
    std::vector<std::string> levels;
    int currentLevel = -1;              // the list entry playing, -1 when unknown
    std::function<void(int)> pickLevel; // called with the entry picked
    bool showFrameRate = false;
    // The developer's own camera (the front end flies it and restores the game's on leaving).
    bool freeCamera = false;
    // The game's own developer window, with its hide-all-windows control.
    bool gameDevWindow = false;
    int sceneView = 0; // 0 lit, 1 normals, 2 depth
    FrameRateFigures figures;
    std::string rendererName; // the GL renderer, shown for reference
};

class DevPanelView {
public:
    // Builds this frame's panel windows (between ImGuiLayer::BeginFrame and EndFrame).
    static void Draw(DevPanelModel& model);
    // The frame-rate counter's lines ("60.0 fps  16.7 ms", "update 1.20 ms", ...).
    static std::vector<std::string> CounterLines(const FrameRateFigures& f);
};

} // namespace engine::desktop
