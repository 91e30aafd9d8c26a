/*
 * Swaps the losing and game windows around a second chance, with the static FakeLost as its state.
 * Loose opens it, and either OnGetHelp or LooseForRealXD closes it; calls that do not fit the
 * current state return early.
 */
#include "ui/windows/LosingWindow.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "flow/CostomLevelManager.h"
#include "flow/SceneUI.h"
#include "ui/buttons/MyButton.h"
#include "ui/windows/GameWindow.h"

HG_COMPONENT(UI::LosingWindow) {
    using UI::LosingWindow;
    t.Base<UI::CanvasGroupBased>();
    t.Field("restartButton", &LosingWindow::restartButton);
    t.Field("fadedText", &LosingWindow::fadedText);
    t.Field("sceneUI", &LosingWindow::sceneUI);
    t.Method("OnGetHelp", &LosingWindow::OnGetHelp);
    t.Method("LooseForRealXD", &LosingWindow::LooseForRealXD);
}

namespace UI {

engine::Static<bool> LosingWindow::FakeLost{false};
engine::Static<engine::Event<>> LosingWindow::OnFakeLoose;

void LosingWindow::Loose(engine::Ref<CostomLevelManager> sentCostomLevelManager) {
    if (FakeLost) return;
    // Listeners and both window switches run before FakeLost is set, so they still read false.
    OnFakeLoose.Invoke();
    sceneUI->LosingWindow().Enable(true, -1, -1);
    sceneUI->GameWindow().Enable(false, -1, -1);
    costomLevelManager = sentCostomLevelManager;
    FakeLost = true;
}

void LosingWindow::OnGetHelp() {
    if (!FakeLost) return;
    FakeLost = false;
    sceneUI->LosingWindow().Enable(false, -1, -1);
    sceneUI->GameWindow().Enable(true, -1, -1);
}

void LosingWindow::LooseForRealXD() {
    if (!FakeLost) return;
    // Cleared before the level is told, so code reached from there sees the chance closed and a
    // repeated call does nothing.
    FakeLost = false;
    costomLevelManager->Loose();
    costomLevelManager.Reset();
}

MyButton& LosingWindow::RestartButton() const {
    return *restartButton;
}

} // namespace UI
