/*
 * Holds the waves and the one being played, and moves play along the list. StartStep fills in the
 * wave display before the first frame, while init makes the front wave current and starts it after
 * a delay. From then on GoToNext ends the current wave and starts its successor, or wins the level
 * when there is none.
 */
#include "enemies/EnemyWavesManager.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeRegistry.h"
#include "flow/CostomLevelManager.h"
#include "framework/DoWithDelay.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "ui/waves/WaveUI.h"

using My::Gameplay::Waves::EnemyWavesManager;

HG_COMPONENT(My::Gameplay::Waves::EnemyWavesManager) {
    t.Field("timeToInit", &EnemyWavesManager::timeToInit);
    t.Field("costomLevelManager", &EnemyWavesManager::costomLevelManager);
    t.Field("enemyWaves", &EnemyWavesManager::enemyWaves);
    t.Field("maxEnemies", &EnemyWavesManager::maxEnemies);
    t.Field("activeHerosContainer", &EnemyWavesManager::activeHerosContainer);
    t.Field("activeEnemiesContainer", &EnemyWavesManager::activeEnemiesContainer);
    t.Field("onLoose", &EnemyWavesManager::onLoose);
    t.Method("init", &EnemyWavesManager::init);
}

namespace My::Gameplay::Waves {

using My::UI::WaveUI;

void EnemyWavesManager::OnBeforeFirstFrame() {
    StartStep();
}

void EnemyWavesManager::StartStep() {
    SetProgress();
    int sum = 0;
    // Sends a running total for each wave: counts of 5, 10 and 5 are passed on as 5, 15 and 20.
    for (const auto& wave : enemyWaves) {
        sum += wave->enemiesCount;
        SetNumberOfWaves(sum);
    }
    if (WaveUI::firstLoad) {
        WaveUI::instance->Clear();
        // Cleared before the step is scheduled again, so the second run fills the display without
        // planning a third.
        WaveUI::firstLoad = false;
        StartRoutine(DoWithDelay(
            *this, [this] { StartStep(); }, kFirstLoadRedoSeconds));
    }
    if (onLoose) {
        onLoose->AddListener<&EnemyWavesManager::OnLoose>(this);
        // StartStep may run twice and adds the listener each time, so the additions are counted
        // and OnDestroy removes exactly that many.
        ++looseSubscriptions_;
    }
}

void EnemyWavesManager::OnDisable() {
    enemyWaves.clear();
}

void EnemyWavesManager::OnDestroy() {
    if (onLoose)
        for (; looseSubscriptions_ > 0; --looseSubscriptions_)
            onLoose->RemoveListener<&EnemyWavesManager::OnLoose>(this);
}

void EnemyWavesManager::SetProgress() {
    WaveUI::instance->SetNewProgress(static_cast<float>(maxEnemies));
}

void EnemyWavesManager::SetNumberOfWaves(int value) {
    WaveUI::instance->SetNumberOfWaves(value, maxEnemies);
}

void EnemyWavesManager::init() {
    if (enemyWaves.empty())
        throw engine::IndexOutOfRangeError(entityName() + " has no waves to start");
    // The delayed call holds its own reference to the wave and does not read the list, which
    // OnDisable empties.
    engine::Ref<IEnemyWave> first = enemyWaves.front();
    currentEnemyWaves = first;
    WaveUI::instance->SetText("Get Ready!", kGetReadySeconds);
    StartRoutine(DoWithDelay(
        *this, [first] { first->OnStart(); }, timeToInit));
}

// Finds a wave by identity and returns its first place in the list, so advancing relies on each
// wave being listed once.
int EnemyWavesManager::IndexOf(const IEnemyWave* wave) const {
    for (size_t i = 0; i < enemyWaves.size(); ++i)
        if (enemyWaves[i].Get() == wave) return static_cast<int>(i);
    return -1;
}

void EnemyWavesManager::GoToNext() {
    IEnemyWave& current = *currentEnemyWaves;
    // Of three waves, the one at index 1 gives 2 < 3 and play goes on; the one at index 2 gives 3
    // and falls through to the win.
    if (IndexOf(&current) + 1 < GetNumberOfWaves()) {
        current.OnEnd();
        currentEnemyWaves = enemyWaves[IndexOf(&current) + 1];
        currentEnemyWaves->OnStart();
        return;
    }
    costomLevelManager->Win();
    WaveUI::instance->Disable();
}

void EnemyWavesManager::GoToNext(IEnemyWave& enemyWave) {
    // IndexOf gives at least -1, so the sum is never negative before the cast. A wave that is not
    // in the list leads to the front one.
    const size_t next = static_cast<size_t>(IndexOf(&enemyWave) + 1);
    if (next >= enemyWaves.size())
        throw engine::IndexOutOfRangeError(enemyWave.entityName() + " is the last wave of " +
                                           entityName());
    enemyWaves[next]->OnStart();
}

bool EnemyWavesManager::IsLast(const IEnemyWave& enemyWave) const {
    if (enemyWaves.empty()) throw engine::InvalidOperationError(entityName() + " has no waves");
    return enemyWaves.back().Get() == &enemyWave;
}

int EnemyWavesManager::GetIndexOf(const IEnemyWave& enemyWave) const {
    return IndexOf(&enemyWave) + 1;
}

void EnemyWavesManager::OnLoose() {
    // A loss before play began has no wave to end.
    if (IEnemyWave* current = currentEnemyWaves.Get()) current->OnEnd();
}

} // namespace My::Gameplay::Waves
