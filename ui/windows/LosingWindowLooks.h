// What the losing window shows: while the second chance is open, the fallen gate with the
// choice to get help or give up; once the player gives up, the lost level at once, and its
// restart control when the level has reported the loss (a restart before that would reload a
// level whose loss was never counted). The look is chosen only while the window is shown, so a
// window that fades out after help keeps the look it had.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Entity;
}

namespace UI {

class LosingWindow;

class LosingWindowLooks : public engine::Component {
public:
    engine::Ref<LosingWindow> losingWindow;
    engine::Ref<engine::Entity> secondChance;
    engine::Ref<engine::Entity> levelLost;
    engine::Ref<engine::Entity> restart; // inside `levelLost`

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void WindowShown(bool shown);
    static void Show(engine::Entity& e, bool value);

    bool lossReported_ = false;
};

} // namespace UI
