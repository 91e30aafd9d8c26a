// A developer-panel control that hides every window (and the panel itself) until the player taps
// the top-right corner square of the screen, a fifth of its shorter side. The corner watch runs
// on the window set, so it keeps running while the panel is hidden.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/buttons/MyButton.h"

class SceneUI;
namespace UI {
class DevPanelWindow;
}

class HideAllUIButton : public MyButton {
    HG_REFLECTED(HideAllUIButton);

public:
    void ClickButton() override;

protected:
    void OnCreate() override;

private:
    static engine::Routine CheckCornerClick(engine::Ref<SceneUI> sceneUi);

    engine::Ref<SceneUI> _sceneUi;
    engine::Ref<UI::DevPanelWindow> _devPanelWindow;
    engine::RoutineHandle checkCornerClickLoop;
};
