// Holds the game back until the player has accepted the privacy policy and terms of use: at the
// first launch in a window it switches the boot scene's loader off as the scene is made (before
// the loader's first frame) and shows the panel; Accept switches the loader back on. Runs without a
// window (tests, the bot, screenshots) and later launches go straight on. In the game scene it has
// no loader and only opens the panel again (Open).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"

namespace engine {
class Entity;
}

namespace UI {

class PrivacyPanel;

class PrivacyGate : public engine::Component {
public:
    // Set by the window front end before the boot scene starts.
    static engine::Static<bool> askOnLaunch;

    engine::Ref<engine::Entity> loader;

    void Open();

protected:
    void OnCreate() override;
    void OnBeforeFirstFrame() override;
    void OnDestroy() override;

private:
    PrivacyPanel* Panel() const;
    void Release();
};

} // namespace UI
