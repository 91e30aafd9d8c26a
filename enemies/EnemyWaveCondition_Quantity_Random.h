// A wave that spawns one enemy per tick from a randomly picked entry and pool, and is complete
// one second after it has counted `enemiesCount` deaths, or at the first physics step with no
// enemy on the field and no entry left. Spawning skips its ticks while the second chance is open.
#pragma once

#include "enemies/AnEnemyDieEvent.h"
#include "enemies/IEnemyWave.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace My::Scriptables::Pooling {
class EnemyPooling_SO;
}

namespace My::Gameplay::Waves {

class EnemySpawnPointSource;

class EnemyWaveCondition_Quantity_Random : public IEnemyWave {
    HG_REFLECTED(EnemyWaveCondition_Quantity_Random);

public:
    struct Settings {
        // Still to spawn; counted down as the wave runs.
        int quantity = 0;
        std::vector<engine::Ref<Scriptables::Pooling::EnemyPooling_SO>> enemyPoolings;
        engine::Ref<EnemySpawnPointSource> spawnPointSource;
    };

    static constexpr float kWinDelaySeconds = 1.0f;

    float deleayBetweenSpawns = 1.5f;
    std::vector<Settings> settings;
    engine::Ref<Scriptables::Event::AnEnemyDieEvent> enemyDieEvent;

    void OnStart() override;
    void OnEnd() override;
    void Win() override;
    // Only stops counting deaths.
    void Clear() override;
    void CheckForWin();

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine Spawn();
    engine::Routine WinAfterDelay();
    void Tick();
};

} // namespace My::Gameplay::Waves
