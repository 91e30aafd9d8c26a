// The real game: the boot scene opens the game scene, whose level list holds the authored test
// levels. Reaches the scene's flow objects and windows, and taps its buttons on the screen.
#pragma once

#include "tests/flow/GameFixture.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "flow/CostomLevelManager.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"
#include "flow/SceneUI.h"
#include "ui/buttons/MyButton.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

namespace flow_test {

class GameSceneTest : public GameTest {
protected:
    // Seconds until a shown victory window takes touches and its continue button has popped in.
    static constexpr double kVictoryReady = 1.0 + 0.5 + 0.25 + 0.05;
    static constexpr double kLosingReady = 0.3 + 0.25 + 0.05;

    void Boot(bool authoredLevels = false) { BootGame(authoredLevels); }

    SceneUI& ui() { return *world().FindObjectOfType<SceneUI>(); }
    LevelManager& levels() { return *world().FindObjectOfType<LevelManager>(); }
    MainController& controller() { return *world().FindObjectOfType<MainController>(); }
    engine::ParticleSystem& fireworks() {
        return *world().FindObjectOfType<engine::ParticleSystem>(true);
    }
    std::string CurrentLevelName() { return levels().CurrentLevel()->entityName(); }
    CostomLevelManager& Front() {
        return *levels().CurrentLevel()->entity().GetComponentInChildren<CostomLevelManager>();
    }
    MyButton& Button(const char* entityName) {
        engine::Entity* e = FindEntity(entityName);
        EXPECT_NE(e, nullptr) << entityName;
        return *e->GetComponent<MyButton>();
    }
    engine::Entity* FindEntity(const char* name) {
        for (const auto& e : world().activeScene().entities())
            if (e && !e->destroyed() && e->name() == name) return e.get();
        return nullptr;
    }
    // The gate falls: the losing window opens the second chance with the level's front.
    void GateFalls() { ui().LosingWindow().Loose(Front()); }

    std::vector<engine::sdk::AnalyticsEvent> ProgressionEvents() {
        std::vector<engine::sdk::AnalyticsEvent> out;
        for (const auto& e : kit().events())
            if (e.kind == engine::sdk::AnalyticsEvent::Kind::Progression) out.push_back(e);
        return out;
    }
};

} // namespace flow_test
