// AdCardView: the demo ad network's full-screen advertisement card, with its close control.
// Draws nothing while no card is up. While it shows, the game under it gets no pointer input.
#pragma once

namespace engine::sdk {
class DemoAdConnector;
}

namespace engine::desktop {

class AdCardView {
public:
    // Builds the card's window for this frame (between ImGuiLayer::BeginFrame and EndFrame);
    // true while a card is up.
    static bool Draw(sdk::DemoAdConnector& ads);
};

} // namespace engine::desktop
