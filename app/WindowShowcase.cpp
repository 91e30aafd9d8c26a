/*
 * Finds the live game objects behind a named window and calls the same objects play uses to open
 * it. Each lookup may come back null, and the caller then gets false with a reason in error.
 */
#include "app/WindowShowcase.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "flow/CostomLevelManager.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/SceneUI.h"
#include "ui/buttons/SettingButton.h"
#include "ui/privacy/PrivacyGate.h"
#include "ui/windows/LosingWindow.h"

namespace app {

bool OpenWindow(engine::World& world, const std::string& which, std::string& error) {
    SceneUI* ui = world.FindObjectOfType<SceneUI>();
    LevelManager* levels = world.FindObjectOfType<LevelManager>();
    // Each step passes null on, so a missing manager, level or front all end in the one test
    // below. That test guards every window, even the privacy and settings panels, which do not use
    // the level.
    Level* level = levels ? levels->CurrentLevel().Get() : nullptr;
    CostomLevelManager* front =
        level ? level->entity().GetComponentInChildren<CostomLevelManager>() : nullptr;
    if (!ui || !front) {
        error = "no level is being played";
        return false;
    }
    if (which == "privacy") {
        auto* gate = world.FindObjectOfType<UI::PrivacyGate>();
        if (!gate) {
            error = "the game has no privacy panel";
            return false;
        }
        gate->Open();
    } else if (which == "settings") {
        auto* button = world.FindObjectOfType<SettingButton>();
        if (!button) {
            error = "the game has no settings button";
            return false;
        }
        button->ClickButton();
    } else if (which == "victory") {
        front->Win();
    } else if (which == "second-chance" || which == "lost") {
        ui->LosingWindow().Loose(*front);
        // A lost level goes through the second-chance window first: Loose runs for both names, and
        // only "lost" goes on to the final loss.
        if (which == "lost") ui->LosingWindow().LooseForRealXD();
    } else {
        error = "no window called \"" + which + "\"";
        return false;
    }
    return true;
}

} // namespace app
