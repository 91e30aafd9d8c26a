#include "ui/windows/LosingWindowLooks.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "ui/windows/LosingWindow.h"

HG_COMPONENT(UI::LosingWindowLooks) {
    using UI::LosingWindowLooks;
    t.Field("losingWindow", &LosingWindowLooks::losingWindow);
    t.Field("secondChance", &LosingWindowLooks::secondChance);
    t.Field("levelLost", &LosingWindowLooks::levelLost);
    t.Field("restart", &LosingWindowLooks::restart);
}

namespace UI {

void LosingWindowLooks::OnCreate() {
    losingWindow->OnEnableAll.Add<&LosingWindowLooks::WindowShown>(this);
}

void LosingWindowLooks::OnDestroy() {
    if (LosingWindow* w = losingWindow.Get())
        w->OnEnableAll.Remove<&LosingWindowLooks::WindowShown>(this);
}

// The main controller shows the window again when the level reports its loss.
void LosingWindowLooks::WindowShown(bool shown) {
    lossReported_ = shown && !LosingWindow::FakeLost;
}

void LosingWindowLooks::Show(engine::Entity& e, bool value) {
    if (e.activeSelf() != value) e.SetActive(value);
}

void LosingWindowLooks::OnUpdate() {
    if (!losingWindow->IsShown()) return;
    const bool chance = LosingWindow::FakeLost;
    // Opening the second chance shows the window just before it raises the flag.
    if (chance) lossReported_ = false;
    Show(*secondChance, chance);
    Show(*levelLost, !chance);
    Show(*restart, !chance && lossReported_);
}

} // namespace UI
