// A wave that spawns its entries in order, one enemy per `deleayBetweenSpawns`, and is complete
// once everything is out and the last pause has passed (deaths are not awaited).
#pragma once

#include "enemies/IEnemyWave.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace My::Gameplay::Waves {

class EnemySpawnPointSource;

// One entry of a sequential wave.
struct Settings {
    int quantity = 0;
    // Spawns with its own current pool.
    engine::Ref<EnemySpawnPointSource> spawnPointSource;
};

class EnemyWaveCondition_Quantity_Sequantial : public IEnemyWave {
    HG_REFLECTED(EnemyWaveCondition_Quantity_Sequantial);

public:
    float deleayBetweenSpawns = 5.0f;
    std::vector<Settings> settings;

    void OnStart() override;
    void OnEnd() override;
    void Win() override;

protected:
    void OnDestroy() override;

private:
    engine::Routine Spawn();
};

} // namespace My::Gameplay::Waves
