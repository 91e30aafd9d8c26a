/*
 * Adds a completed-level label and a continue button to the fading window. Each Enable call, show
 * or hide, rewrites the label while the component is enabled.
 */
#include "ui/windows/VictoryWindow.h"

#include "engine/core/TypeRegistry.h"
#include "framework/Statistics.h"
#include "ui/buttons/MyButton.h"

#include <fmt/format.h>

#include <iterator>
#include <string>

HG_COMPONENT(UI::VictoryWindow) {
    using UI::VictoryWindow;
    t.Base<UI::CanvasGroupBased>();
    t.Field("continueButton", &VictoryWindow::continueButton);
    t.Field("completedLevelNumberText", &VictoryWindow::completedLevelNumberText);
}

namespace UI {

void VictoryWindow::Enable(bool value, float delay, float duration) {
    CanvasGroupBased::Enable(value, delay, duration);
    if (!enabled()) return;
    // Written into the label's own buffer: no allocation once it has held a number.
    std::string& text = completedLevelNumberText->text;
    // format_to appends, so the old text must go first.
    text.clear();
    // With PlayerLevel() at 8 the label reads "LEVEL 7 COMPLETED".
    fmt::format_to(std::back_inserter(text), "LEVEL {} COMPLETED", Statistics::PlayerLevel() - 1);
}

MyButton& VictoryWindow::ContinueButton() const {
    return *continueButton;
}

} // namespace UI
