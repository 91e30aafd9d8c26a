// Where enemies enter the field: an enemy taken from a pool is placed here and sent walking to
// this point's target.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Material;
}

namespace My::Scriptables::Pooling {
class EnemyPooling_SO;
}

namespace My::Characters::Enemy {
class Enemy;
class EnemyTarget;
} // namespace My::Characters::Enemy

namespace My::Gameplay::Waves {

class EnemySpawnPoint : public engine::Component {
    HG_REFLECTED(EnemySpawnPoint);

public:
    static constexpr float kEffectDelay = 0.1f;

    engine::Ref<Characters::Enemy::EnemyTarget> enemyTarget;
    engine::Ref<engine::Entity> VFX;

    Characters::Enemy::Enemy& SpawnEnemy(Scriptables::Pooling::EnemyPooling_SO& pool);
    // A routine for the caller to run: the enemy comes 0.1 s later. The caller owns it, so its
    // deactivation within that time cancels the spawn.
    engine::Routine SpawnEnemyWithEffect(Scriptables::Pooling::EnemyPooling_SO& enemyPooling);
    engine::Routine SpawnEnemyWithEffect(Scriptables::Pooling::EnemyPooling_SO& enemyPooling,
                                         engine::Material* material);

private:
    static engine::Routine SpawnLater(engine::Ref<EnemySpawnPoint> point,
                                      engine::Ref<Scriptables::Pooling::EnemyPooling_SO> pool,
                                      engine::Ref<engine::Material> material, bool recolour);
    Characters::Enemy::Enemy& Place(Characters::Enemy::Enemy& enemy);
};

} // namespace My::Gameplay::Waves
