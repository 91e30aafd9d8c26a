// The in-game heads-up display: the level banner ("LEVEL {0}"), the level progress bar and the
// restart button. Every show or hide refreshes the banner (it pops in after a second and out
// four seconds later, on real time) and empties the bar.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/LevelProgress.h"
#include "ui/windows/CanvasGroupBased.h"

class MyButton;

namespace UI {

class GameWindow : public CanvasGroupBased {
    HG_REFLECTED(GameWindow);

public:
    static constexpr float kBannerShowAfter = 1.0f; // seconds of real time
    static constexpr float kBannerStays = 4.0f;     // seconds of real time
    static constexpr float kBannerPop = 0.5f;       // seconds of game time

    void Enable(bool value, float delay, float duration) override;
    void UpdateProgressBar(LevelProgress levelProgress);
    void ResetProgressBar();

    MyButton& RestartButton() const;
    engine::Text& currentLevelTextRef() const { return *currentLevelText; }
    engine::Image& progressImageRef() const { return *progressImage; }

private:
    void RefreshBanner();
    engine::Routine HideText();

    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Image> progressImage;
    engine::Ref<MyButton> restartButton;
};

} // namespace UI
