/*
 * Spawns one enemy per call at a spawn point picked at random, from the single pool it holds. It
 * runs the point's delayed spawn as its own routine, so the pending spawn depends on this
 * component rather than on the point.
 */
#include "enemies/EnemySpawnPointSource.h"

#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemySpawnPoint.h"
#include "enemies/EnemyWavesManager.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

using My::Gameplay::Waves::EnemySpawnPointSource;

HG_COMPONENT(My::Gameplay::Waves::EnemySpawnPointSource) {
    t.Field("enemyWavesManager", &EnemySpawnPointSource::enemyWavesManager);
    t.Field("enemyPooling", &EnemySpawnPointSource::enemyPooling);
    t.Field("spawnPoints", &EnemySpawnPointSource::spawnPoints);
}

namespace My::Gameplay::Waves {

EnemySpawnPoint& EnemySpawnPointSource::Pick() {
    // Without this check an empty list would still be indexed.
    if (spawnPoints.empty())
        throw engine::IndexOutOfRangeError(entityName() + " has no spawn points");
    // Relies on the upper bound being excluded: three points give index 0, 1 or 2.
    return *spawnPoints[engine::Random::Range(0, static_cast<int>(spawnPoints.size()))];
}

void EnemySpawnPointSource::SpawnRandomly() {
    EnemySpawnPoint& point = Pick();
    StartRoutine(point.SpawnEnemyWithEffect(*enemyPooling));
}

void EnemySpawnPointSource::SpawnRandomly(engine::Material* material) {
    EnemySpawnPoint& point = Pick();
    StartRoutine(point.SpawnEnemyWithEffect(*enemyPooling, material));
}

} // namespace My::Gameplay::Waves
