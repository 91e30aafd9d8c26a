// The top of the game flow: starts the first level, wires the window buttons to the next-level
// and restart operations, and presents the level manager's outcomes (windows, fireworks,
// haptics, analytics). Levels load only when the interstitial facade reports that its
// advertisement is over, or that none was shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "flow/LevelManager.h"
#include "flow/LevelProgress.h"
#include "flow/SceneUI.h"
#include "framework/GlobalEvent.h"

class MainController : public engine::Component {
    HG_REFLECTED(MainController);

public:
    static constexpr int kTargetFrameRate = 60;

    // The soft restart (bound to a control in the scene): restart channel, hide the losing
    // window, analytics, a log line and a haptic. The current level plays on.
    void Restart(bool IsGetHelp);

protected:
    void OnCreate() override;
    void OnBeforeFirstFrame() override;

private:
    void RestartGame();
    void NextLevel();
    void InterstitialClosed();
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();
    void CurrentLevel_OnProgressUpdated(LevelProgress levelProgress);
    // The steps both restarts share, up to the analytics report.
    void BeginRestart();

    engine::Ref<SceneUI> sceneUI;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<engine::ParticleSystem> fireworksParticleSystem;
    engine::Ref<My::Scriptables::Event::GlobalEvent> OnRestart;
};
