// Shown when a level is lost; it also runs the second chance. When the gate falls, Loose()
// pauses the field (FakeLost) and shows this window over the game; the player then gets help
// (OnGetHelp: play on) or gives up (LooseForRealXD: the level reports its loss a second later).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/ui/Text.h"
#include "ui/windows/CanvasGroupBased.h"

class CostomLevelManager;
class MyButton;
class SceneUI;

namespace UI {

class LosingWindow : public CanvasGroupBased {
    HG_REFLECTED(LosingWindow);

public:
    // True while the second chance lasts: enemies, spawns and hero attacks pause on it.
    static engine::Static<bool> FakeLost;
    // Raised when a second chance begins (the gates restore their health).
    static engine::Static<engine::Event<>> OnFakeLoose;

    // Opens the second chance unless one is open already. The level front is kept for giving
    // up; a gate without one still opens it (giving up then fails on the missing front).
    void Loose(engine::Ref<CostomLevelManager> sentCostomLevelManager);
    // Closes the second chance and plays on.
    void OnGetHelp();
    // Closes the second chance and lets the level lose.
    void LooseForRealXD();

    MyButton& RestartButton() const;

private:
    engine::Ref<MyButton> restartButton;
    engine::Ref<engine::Text> fadedText;
    engine::Ref<SceneUI> sceneUI;
    engine::Ref<CostomLevelManager> costomLevelManager;
};

} // namespace UI
