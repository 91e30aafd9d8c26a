/*
 * Adds a level banner and a progress bar to the fading window. Enable lets the base handle the
 * fade, then rewrites the banner, starts its timed routine and empties the bar. UpdateProgressBar
 * fills the bar again as progress is reported.
 */
#include "ui/windows/GameWindow.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/Statistics.h"
#include "ui/buttons/MyButton.h"

#include <fmt/format.h>

#include <iterator>
#include <string>

HG_COMPONENT(UI::GameWindow) {
    using UI::GameWindow;
    t.Base<UI::CanvasGroupBased>();
    t.Field("currentLevelText", &GameWindow::currentLevelText);
    t.Field("progressImage", &GameWindow::progressImage);
    t.Field("restartButton", &GameWindow::restartButton);
    t.Method("ResetProgressBar", &GameWindow::ResetProgressBar);
}

namespace UI {

void GameWindow::Enable(bool value, float delay, float duration) {
    // For a delayed show the base only queues the step, so the banner's timing counts from this
    // call, not from the fade.
    CanvasGroupBased::Enable(value, delay, duration);
    if (!enabled()) return;
    RefreshBanner();
    ResetProgressBar();
}

void GameWindow::RefreshBanner() {
    engine::Transform& banner = currentLevelText->transform();
    // A zero duration hides the banner at once, before its text changes.
    engine::Tweens::Scale(banner, 0, 0);
    std::string& text = currentLevelText->text;
    text.clear();
    fmt::format_to(std::back_inserter(text), "LEVEL {}", Statistics::PlayerLevel());
    // An earlier banner routine runs on.
    StartRoutine(HideText());
}

engine::Routine GameWindow::HideText() {
    co_await engine::WaitForSecondsRealtime(kBannerShowAfter);
    engine::Tweens::Scale(currentLevelText->transform(), 1, kBannerPop);
    // Counted from the start of the pop-in: growth starts at 1 s and shrinking at 5 s after the
    // refresh.
    co_await engine::WaitForSecondsRealtime(kBannerStays);
    engine::Tweens::Scale(currentLevelText->transform(), 0, kBannerPop);
}

void GameWindow::UpdateProgressBar(LevelProgress levelProgress) {
    progressImage->SetFillAmount(levelProgress.Progress());
}

void GameWindow::ResetProgressBar() {
    progressImage->SetFillAmount(0);
}

MyButton& GameWindow::RestartButton() const {
    return *restartButton;
}

} // namespace UI
