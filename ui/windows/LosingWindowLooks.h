// What the losing window shows: while the second chance is open, the fallen gate with the
// choice to get help or give up; once the player gives up (or the level is lost), the lost
// level with its restart. The look is chosen only while the window is shown, so a window that
// fades out after help keeps the look it had.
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

protected:
    void OnUpdate() override;
};

} // namespace UI
