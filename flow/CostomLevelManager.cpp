/*
 * Passes a level's outcome on to its root. A win goes through at once, after the optional channel,
 * while a loss first waits kLooseDelay in a routine started on this component.
 */
#include "flow/CostomLevelManager.h"

#include "engine/core/TypeRegistry.h"
#include "framework/DoWithDelay.h"

HG_COMPONENT(CostomLevelManager) {
    t.Field("level", &CostomLevelManager::level);
    t.Field("OnWIn", &CostomLevelManager::OnWIn);
    t.Field("baseReward", &CostomLevelManager::baseReward);
    t.Method("Win", &CostomLevelManager::Win);
    t.Method("Loose", &CostomLevelManager::Loose);
}

void CostomLevelManager::Win() {
    if (OnWIn) OnWIn->Invoke();
    level->Win();
}

void CostomLevelManager::Loose() {
    StartRoutine(DoWithDelay(
        *this, [this] { LevelLoose(); }, kLooseDelay));
}

void CostomLevelManager::LevelLoose() {
    level->Loose();
}
