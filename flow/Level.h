// The root component of every level template: the level instance's events. It announces itself
// when it starts; the level front (CostomLevelManager) turns the wave manager's victory and the
// losing window's give-up into Win() and Loose().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "flow/LevelProgress.h"

class Level : public engine::Component {
public:
    engine::Event<> OnLevelLoaded;
    engine::Event<> OnLevelCompleted;
    engine::Event<> OnLevelLosing;
    // Part of the level's interface; nothing raises it today (the wave display shows progress).
    engine::Event<LevelProgress> OnProgressUpdated;
    LevelProgress levelProgress;

    void Win() { OnLevelCompleted.Invoke(); }
    void Loose() { OnLevelLosing.Invoke(); }

protected:
    void OnBeforeFirstFrame() override;
};
