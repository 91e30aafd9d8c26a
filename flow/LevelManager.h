// Loads the level of the stored level number under the level parent, listens to the level's
// outcome, advances and stores the level number when a level is won (in list order once, then
// from the start again or at random), and re-raises the outcome to the main controller and to
// the win and losing channels. The player's input is switched off at every level event.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "flow/Level.h"
#include "flow/LevelContainer.h"
#include "framework/GlobalEvent.h"
#include "framework/RandomNoRepeate.h"
#include "ui/input/Input_SO.h"

#include <vector>

class LevelManager : public engine::Component {
    HG_REFLECTED(LevelManager);

public:
    engine::Event<> OnLevelCompleted;
    engine::Event<> OnLevelNotPassed;
    engine::Event<> OnLevelLoaded;

    // Unloads the current level and loads the one of the stored level number. A stored number
    // past the end of the list (the list got shorter) loads, and stores, that number modulo the
    // list's length, with a warning.
    void LoadLevel();
    // Unloads the current level and loads list entry `id`; the level number is left alone.
    void LoadLevel(int id);
    // Removes the current level instance: at once when `editor` is set, else at the end of the
    // frame. CurrentLevel keeps its handle until the next load replaces it.
    void UnloadLevel(bool editor);

    const engine::Ref<Level>& CurrentLevel() const { return currentLevel_; }
    const std::vector<engine::TemplateRef>& Levels() const { return levelContainer->Levels(); }
    int currentLevelNumber() const { return currentLevelNumber_; }

protected:
    void OnBeforeFirstFrame() override;

private:
    void Load(const engine::TemplateRef& level);
    void LevelLoaded();
    void CurrentLevel_OnLevelCompleted();
    void CurrentLevel_OnLevelLosing();
    void IncreaseLevelNumber();
    int StoredLevelNumberInRange();

    engine::Ref<LevelContainer> levelContainer;
    engine::Ref<engine::Entity> levelParent;
    bool levelRandomizerAfterAllLevelsCompleted = false;
    int currentLevelNumber_ = 0;
    RandomNoRepeate randomLevelNumber;
    engine::Ref<Level> currentLevel_;
    engine::Ref<My::Scriptables::Input_SO> inputs;
    engine::Ref<My::Scriptables::Event::GlobalEvent> OnWIn;
    engine::Ref<My::Scriptables::Event::GlobalEvent> OnLose;
};
