// The scene's window set: the game window, the victory window and the losing window. It hides
// all three before its first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace UI {
class GameWindow;
class VictoryWindow;
class LosingWindow;
} // namespace UI

class SceneUI : public engine::Component {
    HG_REFLECTED(SceneUI);

public:
    // Required; a missing window throws the engine's null-reference error.
    UI::GameWindow& GameWindow() const;
    UI::VictoryWindow& VictoryWindow() const;
    UI::LosingWindow& LosingWindow() const;

    // Switches the three windows' entities on or off: game, victory, losing.
    void SetActiveAllWindow(bool value);

protected:
    void OnBeforeFirstFrame() override { HideAll(); }

private:
    void HideAll();

    engine::Ref<UI::GameWindow> gameWindow;
    engine::Ref<UI::VictoryWindow> victoryWindow;
    engine::Ref<UI::LosingWindow> losingWindow;
};
