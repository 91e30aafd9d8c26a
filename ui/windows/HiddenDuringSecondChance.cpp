/*
 * Polls FakeLost on each update and keeps its entity's canvas enabled only while the flag is
 * false, writing only on a mismatch.
 */
#include "ui/windows/HiddenDuringSecondChance.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "ui/windows/LosingWindow.h"

HG_COMPONENT(UI::HiddenDuringSecondChance) {}

namespace UI {

void HiddenDuringSecondChance::OnUpdate() {
    if (auto* canvas = GetComponent<engine::Canvas>())
        if (canvas->enabled() == LosingWindow::FakeLost)
            canvas->SetEnabled(!LosingWindow::FakeLost);
}

} // namespace UI
