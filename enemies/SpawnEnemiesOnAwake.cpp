/*
 * Spawns before the first frame and clears on disable, passing its own entity both times so that
 * the pool knows whose enemies are meant.
 */
#include "enemies/SpawnEnemiesOnAwake.h"

#include "enemies/EnemyPooling_SO.h"
#include "engine/core/TypeRegistry.h"

using My::Core::Pooling::SpawnEnemiesOnAwake;

HG_COMPONENT(My::Core::Pooling::SpawnEnemiesOnAwake) {
    t.Field("enemyPooling_SO", &SpawnEnemiesOnAwake::enemyPooling_SO);
}

namespace My::Core::Pooling {

void SpawnEnemiesOnAwake::OnBeforeFirstFrame() {
    enemyPooling_SO->Spawn(kQuantity, &entity());
}

void SpawnEnemiesOnAwake::OnDisable() {
    enemyPooling_SO->Clear(entity());
}

} // namespace My::Core::Pooling
