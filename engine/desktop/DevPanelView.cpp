/*
 * Turns a DevPanelModel into Dear ImGui windows afresh on every call, keeping no state of its own.
 * Draw reads the model to decide what to show and hands ImGui pointers into it, so a click changes
 * the caller's flags in place, while a level pick goes out through the pickLevel callback. The
 * counter overlay and the main panel are independent: either can show without the other.
 */
#include "engine/desktop/DevPanelView.h"

#include <fmt/format.h>
#include <imgui.h>

namespace engine::desktop {

std::vector<std::string> DevPanelView::CounterLines(const FrameRateFigures& f) {
    return {fmt::format("{:.1f} fps  {:.2f} ms", f.fps, f.frameMs),
            fmt::format("update      {:.2f} ms", f.updateMs),
            fmt::format("physics     {:.2f} ms", f.physicsMs),
            fmt::format("navigation  {:.2f} ms", f.navigationMs),
            fmt::format("render      {:.2f} ms", f.renderMs)};
}

void DevPanelView::Draw(DevPanelModel& model) {
    if (model.showFrameRate) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        // The pivot (0, 1) pins the window's bottom-left corner 8 units inside the work area, so
        // the auto-sized overlay grows upwards. ImGuiCond_Always repeats this on each call and so
        // follows a resize.
        ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + 8, vp->WorkPos.y + vp->WorkSize.y - 8),
                                ImGuiCond_Always, ImVec2(0, 1));
        ImGui::SetNextWindowBgAlpha(0.55f);
        const ImGuiWindowFlags overlay =
            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
            ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
            ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings;
        if (ImGui::Begin("##framerate", nullptr, overlay))
            for (const std::string& line : CounterLines(model.figures))
                ImGui::TextUnformatted(line.c_str());
        // ImGui wants End after Begin even when Begin returns false, so it stands outside the if;
        // the panel below does the same.
        ImGui::End();
    }
    if (!model.open) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // Position and size apply only when the panel appears, so it can be moved and resized while
    // open.
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + 40),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0));
    ImGui::SetNextWindowSize(ImVec2(vp->WorkSize.x * 0.8f, 0), ImGuiCond_Appearing);
    // Passing &model.open adds a close button that clears the flag, and the next Draw then returns
    // early.
    if (ImGui::Begin("Developer", &model.open, ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::Checkbox("Frame-rate counter", &model.showFrameRate);
        ImGui::Checkbox("Free camera (WASD, Q/E, right mouse; gamepad)", &model.freeCamera);
        ImGui::Checkbox("In-game developer window (hide all windows)", &model.gameDevWindow);
        ImGui::TextUnformatted("View");
        ImGui::SameLine();
        ImGui::RadioButton("lit", &model.sceneView, 0);
        ImGui::SameLine();
        ImGui::RadioButton("normals", &model.sceneView, 1);
        ImGui::SameLine();
        ImGui::RadioButton("depth", &model.sceneView, 2);
        ImGui::Separator();
        if (model.levels.empty()) {
            ImGui::TextDisabled("No level list in this scene");
        } else {
            ImGui::TextUnformatted("Levels");
            for (int i = 0; i < static_cast<int>(model.levels.size()); ++i) {
                // ImGui derives a widget's id from its label, so the number also keeps equal names
                // apart: two levels called "Cave" become "1  Cave" and "2  Cave". The callback
                // still gets the zero-based index.
                std::string label = fmt::format("{}  {}", i + 1, model.levels[i]);
                if (ImGui::Selectable(label.c_str(), i == model.currentLevel) && model.pickLevel)
                    model.pickLevel(i);
            }
        }
        if (!model.rendererName.empty()) {
            ImGui::Separator();
            ImGui::TextDisabled("%s", model.rendererName.c_str());
        }
    }
    ImGui::End();
}

} // namespace engine::desktop
