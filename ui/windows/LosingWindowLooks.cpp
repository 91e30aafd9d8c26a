#include "ui/windows/LosingWindowLooks.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "ui/windows/LosingWindow.h"

HG_COMPONENT(UI::LosingWindowLooks) {
    using UI::LosingWindowLooks;
    t.Field("losingWindow", &LosingWindowLooks::losingWindow);
    t.Field("secondChance", &LosingWindowLooks::secondChance);
    t.Field("levelLost", &LosingWindowLooks::levelLost);
}

namespace UI {

void LosingWindowLooks::OnUpdate() {
    if (!losingWindow->IsShown()) return;
    const bool chance = LosingWindow::FakeLost;
    if (secondChance->activeSelf() != chance) secondChance->SetActive(chance);
    if (levelLost->activeSelf() == chance) levelLost->SetActive(!chance);
}

} // namespace UI
