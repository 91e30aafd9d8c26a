// A group of spawn points; each spawn picks one of them at random and uses the group's current
// pool (which a random-quantity wave sets before every spawn).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {
class Material;
}

namespace My::Scriptables::Pooling {
class EnemyPooling_SO;
}

namespace My::Gameplay::Waves {

class EnemySpawnPoint;
class EnemyWavesManager;

class EnemySpawnPointSource : public engine::Component {
    HG_REFLECTED(EnemySpawnPointSource);

public:
    engine::Ref<EnemyWavesManager> enemyWavesManager;
    engine::Ref<Scriptables::Pooling::EnemyPooling_SO> enemyPooling;
    std::vector<engine::Ref<EnemySpawnPoint>> spawnPoints;

    // The enemy appears 0.1 s later; the pool is the one set now.
    void SpawnRandomly();
    void SpawnRandomly(engine::Material* material);

private:
    EnemySpawnPoint& Pick();
};

} // namespace My::Gameplay::Waves
