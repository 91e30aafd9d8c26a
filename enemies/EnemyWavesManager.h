// The level's waves in play order. Bound to the level's start, `init` shows "Get Ready!" and
// starts the first wave `timeToInit` seconds later; each wave reports its own completion through
// GoToNext (or IsLast and the level front), and the last one wins the level. The losing channel
// ends the running wave.
#pragma once

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/IEnemyWave.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GlobalEvent.h"

#include <vector>

class CostomLevelManager;

namespace My::Scriptables::Container {
class ActiveHerosContainer_SO;
}

namespace My::Gameplay::Waves {

class EnemyWavesManager : public engine::Component {
    HG_REFLECTED(EnemyWavesManager);

public:
    static constexpr float kFirstLoadRedoSeconds = 4.0f;
    static constexpr float kGetReadySeconds = 2.0f;

    float timeToInit = 2.0f;
    engine::Ref<CostomLevelManager> costomLevelManager;
    std::vector<engine::Ref<IEnemyWave>> enemyWaves;
    engine::Ref<IEnemyWave> currentEnemyWaves;
    int maxEnemies = 0;
    // The live heroes, held for other components of the level.
    engine::Ref<Scriptables::Container::ActiveHerosContainer_SO> activeHerosContainer;
    engine::Ref<Scriptables::Container::ActiveEnemiesContainer_SO> activeEnemiesContainer;
    engine::Ref<Scriptables::Event::GlobalEvent> onLoose;

    void init();
    void GoToNext();
    // Starts the wave after `enemyWave`, leaving `enemyWave` and the current wave as they are.
    void GoToNext(IEnemyWave& enemyWave);
    bool IsLast(const IEnemyWave& enemyWave) const;
    // Counted from 1; 0 when absent.
    int GetIndexOf(const IEnemyWave& enemyWave) const;
    int GetNumberOfWaves() const { return static_cast<int>(enemyWaves.size()); }
    void SetProgress();
    void SetNumberOfWaves(int value);
    void Dispose() {}

protected:
    void OnBeforeFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartStep();
    void OnLoose();
    int IndexOf(const IEnemyWave* wave) const;

    int looseSubscriptions_ = 0;
};

} // namespace My::Gameplay::Waves
