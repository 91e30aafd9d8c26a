/*
 * Covers the main viewport with a nearly opaque window while the connector reports a card, showing
 * its placement, countdown and a close button. The state belongs to the connector: this code reads
 * it afresh each frame and only sends back a close request.
 */
#include "engine/desktop/AdCardView.h"

#include "engine/sdk/DemoAdConnector.h"

#include <fmt/format.h>
#include <imgui.h>

namespace engine::desktop {

bool AdCardView::Draw(sdk::DemoAdConnector& ads) {
    const sdk::AdCardState& card = ads.card();
    if (!card.showing) return false;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGui::SetNextWindowBgAlpha(0.92f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##advertisement", nullptr, flags)) {
        const float w = vp->Size.x, h = vp->Size.y;
        const char* title = "Advertisement";
        ImVec2 size = ImGui::CalcTextSize(title);
        ImGui::SetCursorPos(ImVec2((w - size.x) * 0.5f, h * 0.4f));
        ImGui::TextUnformatted(title);
        // A countdown already past zero shows as 0, and 4.6 seconds shows as 5.
        std::string detail = fmt::format("{} - closes in {:.0f} s", card.placement,
                                         card.secondsLeft > 0 ? card.secondsLeft : 0.0f);
        size = ImGui::CalcTextSize(detail.c_str());
        ImGui::SetCursorPos(ImVec2((w - size.x) * 0.5f, h * 0.4f + size.y * 2));
        ImGui::TextDisabled("%s", detail.c_str());
        const ImVec2 button(w * 0.4f, 0);
        ImGui::SetCursorPos(ImVec2((w - button.x) * 0.5f, h * 0.6f));
        // Only asks for the close; this call still returns true.
        if (ImGui::Button("Close", button)) ads.RequestClose();
    }
    // ImGui needs End after every Begin, even one that returned false.
    ImGui::End();
    return true;
}

} // namespace engine::desktop
