/*
 * Connects the level manager's events and the window buttons to what the player sees. Each loaded,
 * won or lost level switches the windows, attaches or detaches the progress handler and reports to
 * analytics; a win also starts the fireworks. The continue and restart buttons do not load
 * directly: they show an interstitial, and its callback asks the level manager for the level of
 * the stored number, whose load event starts the cycle again.
 */
#include "flow/MainController.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/MoneyHandler.h"
#include "framework/Statistics.h"
#include "services/MyAdsManager.h"
#include "services/MyAnalyticsManager.h"
#include "services/MyVibration.h"
#include "services/Vibrations.h"
#include "ui/buttons/MyButton.h"
#include "ui/input/Input_SO.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

#include <string>

HG_COMPONENT(MainController) {
    t.Field("sceneUI", &MainController::sceneUI);
    t.Field("levelManager", &MainController::levelManager);
    t.Field("fireworksParticleSystem", &MainController::fireworksParticleSystem);
    t.Field("OnRestart", &MainController::OnRestart);
    t.Method("Restart", &MainController::Restart);
}

using Brackenfold::MyHapticTypes;
using Brackenfold::MyVibration;
using Brackenfold::OwnedCallback;
using Brackenfold::Scripts::MyAds::MyAdsManager;
using Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager;
using My::Scriptables::Container::Vibrations;

void MainController::OnCreate() {
    world().targetFrameRate = kTargetFrameRate;
}

void MainController::OnBeforeFirstFrame() {
    sceneUI->GameWindow().RestartButton().OnClick.AddListener<&MainController::RestartGame>(this);
    sceneUI->VictoryWindow().ContinueButton().OnClick.AddListener<&MainController::NextLevel>(this);
    sceneUI->LosingWindow().RestartButton().OnClick.AddListener<&MainController::RestartGame>(this);
    levelManager->OnLevelLoaded.Add<&MainController::LevelManager_OnLevelLoaded>(this);
    levelManager->OnLevelCompleted.Add<&MainController::LevelManager_OnLevelCompleted>(this);
    levelManager->OnLevelNotPassed.Add<&MainController::LevelManager_OnLevelNotPassed>(this);
    // Comes after the subscriptions above, so the first level's load event finds its handler in
    // place.
    levelManager->LoadLevel();
}

void MainController::LevelManager_OnLevelLoaded() {
    // A win leaves the fireworks active, so each load stops them and then switches their entity
    // off.
    fireworksParticleSystem->Stop();
    fireworksParticleSystem->entity().SetActive(false);
    // The subscription belongs to one level instance, so it is made anew at each load and removed
    // on a win, a loss or a restart.
    levelManager->CurrentLevel()
        ->OnProgressUpdated.Add<&MainController::CurrentLevel_OnProgressUpdated>(this);
    sceneUI->VictoryWindow().Enable(false, -1, 0.5f);
    sceneUI->GameWindow().Enable(true, -1, -1);
    sceneUI->LosingWindow().Enable(false, -1, -1);
    MyAnalyticsManager::LevelStart(std::to_string(Statistics::CurrentLevelNumber()), "default",
                                   "easy");
}

void MainController::LevelManager_OnLevelCompleted() {
    levelManager->CurrentLevel()
        ->OnProgressUpdated.Remove<&MainController::CurrentLevel_OnProgressUpdated>(this);
    // The load switched this entity off, so it is activated before Play(). The check below leaves
    // alone a system that is already playing once active.
    fireworksParticleSystem->entity().SetActive(true);
    if (!fireworksParticleSystem->isPlaying()) fireworksParticleSystem->Play();
    sceneUI->GameWindow().Enable(false, -1, -1);
    sceneUI->VictoryWindow().Enable(true, -1, 0.5f);
    MyVibration::Haptic(MyHapticTypes::Selection);
    MyAnalyticsManager::LevelWin(0);
}

void MainController::LevelManager_OnLevelNotPassed() {
    levelManager->CurrentLevel()
        ->OnProgressUpdated.Remove<&MainController::CurrentLevel_OnProgressUpdated>(this);
    sceneUI->GameWindow().Enable(false, -1, -1);
    sceneUI->LosingWindow().Enable(true, -1, -1);
    MyVibration::Haptic(MyHapticTypes::Failure);
    MyAnalyticsManager::LevelFailed(0, 0);
}

void MainController::CurrentLevel_OnProgressUpdated(LevelProgress levelProgress) {
    sceneUI->GameWindow().UpdateProgressBar(levelProgress);
}

void MainController::NextLevel() {
    // Saved before the ad is requested, so the save does not depend on the ad being closed.
    MoneyHandler::SaveMoneyData();
    MyAdsManager::InterstitialShow(
        OwnedCallback<>::Member<&MainController::InterstitialClosed>(this), "Next Level");
}

void MainController::InterstitialClosed() {
    // Serves both buttons. After a win the stored number has already advanced, so this brings the
    // next level; on a restart without a win the number is unchanged and the same one is loaded
    // again. The old instance is unloaded inside LoadLevel().
    levelManager->LoadLevel();
}

void MainController::BeginRestart() {
    // A restart during the second chance must not carry its pause into the next level.
    UI::LosingWindow::FakeLost = false;
    if (OnRestart) OnRestart->Invoke();
    // After a reported loss this handler has already been removed, so Remove is also called here
    // for one that is no longer attached.
    levelManager->CurrentLevel()
        ->OnProgressUpdated.Remove<&MainController::CurrentLevel_OnProgressUpdated>(this);
    sceneUI->LosingWindow().Enable(false, 0, 0.25f);
    MyAnalyticsManager::LevelRestart();
}

void MainController::RestartGame() {
    BeginRestart();
    // The current level stays in place until the callback runs, because unloading happens only in
    // LoadLevel().
    MyAdsManager::InterstitialShow(
        OwnedCallback<>::Member<&MainController::InterstitialClosed>(this), "Restart");
    // Input goes off without waiting for the load; the level manager disables it again once the
    // new level announces itself.
    My::Scriptables::Input_SO::instance->Disable();
    Vibrations::Vibrate(engine::sdk::HapticType::LightImpact);
}

void MainController::Restart(bool IsGetHelp) {
    (void)IsGetHelp;
    // Only the part shared with RestartGame() runs here: this path requests no ad and loads no
    // level itself, so the reload is up to whoever calls it or listens to OnRestart.
    BeginRestart();
    engine::Log::Info("Restart");
    Vibrations::Vibrate(engine::sdk::HapticType::LightImpact);
}
