#include "ui/windows/VictoryWindow.h"

#include "engine/core/TypeRegistry.h"
#include "framework/Statistics.h"
#include "ui/buttons/MyButton.h"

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
    completedLevelNumberText->SetText("LEVEL " + std::to_string(Statistics::PlayerLevel() - 1) +
                                      " COMPLETED");
}

MyButton& VictoryWindow::ContinueButton() const {
    return *continueButton;
}

} // namespace UI
