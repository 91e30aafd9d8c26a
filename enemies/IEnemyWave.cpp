/*
 * Describes the fields that waves share and implements Clear, which drops listeners and manager
 * but leaves enemiesCount as it was.
 */
#include "enemies/IEnemyWave.h"

#include "enemies/EnemyWavesManager.h"
#include "engine/core/TypeRegistry.h"

using My::Gameplay::Waves::IEnemyWave;

HG_ABSTRACT(My::Gameplay::Waves::IEnemyWave) {
    t.Field("enemiesCount", &IEnemyWave::enemiesCount);
    t.Field("enemyWaves", &IEnemyWave::enemyWaves);
}

namespace My::Gameplay::Waves {

void IEnemyWave::Clear() {
    OnConditionComplete.Clear();
    OnEnemyDie.Clear();
    enemyWaves.Reset();
}

} // namespace My::Gameplay::Waves
