// Shown when a level is won: "LEVEL {0} COMPLETED" names the level just won (the level number
// has already advanced when the window shows) and the continue button leads on.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/windows/CanvasGroupBased.h"

class MyButton;

namespace UI {

class VictoryWindow : public CanvasGroupBased {
    HG_REFLECTED(VictoryWindow);

public:
    void Enable(bool value, float delay, float duration) override;
    MyButton& ContinueButton() const;
    engine::Text& completedLevelNumberTextRef() const { return *completedLevelNumberText; }

private:
    engine::Ref<MyButton> continueButton;
    engine::Ref<engine::Text> completedLevelNumberText;
};

} // namespace UI
