/*
 * Takes an enemy from the given pool at this point's position with no rotation, gives it the
 * point's target and switches it to its going state. SpawnEnemy does so at once. The two
 * SpawnEnemyWithEffect overloads return a routine that does the same after a delay, with or
 * without a material.
 */
#include "enemies/EnemySpawnPoint.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

using My::Gameplay::Waves::EnemySpawnPoint;

HG_COMPONENT(My::Gameplay::Waves::EnemySpawnPoint) {
    t.Field("enemyTarget", &EnemySpawnPoint::enemyTarget);
    t.Field("VFX", &EnemySpawnPoint::VFX);
}

namespace My::Gameplay::Waves {

using Characters::Enemy::Enemy;
using Scriptables::Pooling::EnemyPooling_SO;

Enemy& EnemySpawnPoint::Place(Enemy& enemy) {
    // Set before the state change, because ChangeState runs the new state's Enable and Init at
    // once.
    enemy.currentTarget = enemyTarget;
    enemy.ChangeState(enemy.enemyStates.going.Get());
    return enemy;
}

Enemy& EnemySpawnPoint::SpawnEnemy(EnemyPooling_SO& pool) {
    return Place(pool.PutOff(transform().position(), engine::IdentityQuat()));
}

engine::Routine EnemySpawnPoint::SpawnEnemyWithEffect(EnemyPooling_SO& enemyPooling) {
    // The flag, not a null material, tells the two overloads apart, so a null material passed by a
    // caller still takes the recolouring path.
    return SpawnLater(this, &enemyPooling, nullptr, false);
}

engine::Routine EnemySpawnPoint::SpawnEnemyWithEffect(EnemyPooling_SO& enemyPooling,
                                                      engine::Material* material) {
    return SpawnLater(this, &enemyPooling, material, true);
}

// Static, with references taken by value: the routine outlives the call that made it, and its
// frame keeps its own copies.
engine::Routine EnemySpawnPoint::SpawnLater(engine::Ref<EnemySpawnPoint> point,
                                            engine::Ref<EnemyPooling_SO> pool,
                                            engine::Ref<engine::Material> material, bool recolour) {
    co_await engine::WaitForSecondsRealtime(kEffectDelay);
    EnemySpawnPoint& self = *point;
    // Read after the wait, so a point that moved meanwhile spawns at its new place.
    const engine::Vec3 at = self.transform().position();
    if (recolour)
        self.Place(pool->PutOff(at, engine::IdentityQuat(), material.Get()));
    else
        self.Place(pool->PutOff(at, engine::IdentityQuat()));
}

} // namespace My::Gameplay::Waves
