/*
 * Binds the three windows from authored fields and drives them in two ways: SetActiveAllWindow
 * switches their entities, while HideAll goes through each window's own Enable.
 */
#include "flow/SceneUI.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

HG_COMPONENT(SceneUI) {
    t.Field("gameWindow", &SceneUI::gameWindow);
    t.Field("victoryWindow", &SceneUI::victoryWindow);
    t.Field("losingWindow", &SceneUI::losingWindow);
    // Reflected as a method so that authored events can call it by name.
    t.Method("SetActiveAllWindow", &SceneUI::SetActiveAllWindow);
}

UI::GameWindow& SceneUI::GameWindow() const {
    return *gameWindow;
}
UI::VictoryWindow& SceneUI::VictoryWindow() const {
    return *victoryWindow;
}
UI::LosingWindow& SceneUI::LosingWindow() const {
    return *losingWindow;
}

// Stops at the first missing window: without victoryWindow, the game window is already switched
// and the losing window stays untouched.
void SceneUI::SetActiveAllWindow(bool value) {
    gameWindow->entity().SetActive(value);
    victoryWindow->entity().SetActive(value);
    losingWindow->entity().SetActive(value);
}

void SceneUI::HideAll() {
    gameWindow->Enable(false, -1, -1);
    victoryWindow->Enable(false, -1, 0.5f);
    losingWindow->Enable(false, -1, -1);
}
