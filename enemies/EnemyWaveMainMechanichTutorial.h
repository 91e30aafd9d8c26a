// The first level's wave: the tutorial runs its lessons the first time; once it has been seen,
// one enemy spawns instead and its death wins the level.
#pragma once

#include "enemies/AnEnemyDieEvent.h"
#include "enemies/IEnemyWave.h"
#include "enemies/ITutorial.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <string_view>

namespace My::Scriptables::Pooling {
class EnemyPooling_SO;
}

namespace My::Characters::Enemy {
class Enemy;
}

namespace My::Gameplay::Waves {

class EnemySpawnPoint;

class EnemyWaveMainMechanichTutorial : public IEnemyWave {
    HG_REFLECTED(EnemyWaveMainMechanichTutorial);

public:
    // The stored key, and the value stored under it once the tutorial has been seen.
    static constexpr std::string_view TUTORIAL = "Tutorial";

    engine::Ref<engine::Entity> MainMechanichsTutorial;
    engine::Ref<EnemySpawnPoint> spawnPoint;
    engine::Ref<Scriptables::Pooling::EnemyPooling_SO> enemyPooling;
    engine::Ref<Scriptables::Event::AnEnemyDieEvent> onEnemyDie;
    engine::Ref<Tutorial::ITutorial> tutorial;

    static bool HasShown();
    // Any value marks the tutorial as seen; the flag cannot be cleared through it.
    static void SetHasShown(bool value);

    void OnStart() override;
    void OnEnd() override;
    void Win() override;
    void Win(Characters::Enemy::Enemy& enemy);
};

} // namespace My::Gameplay::Waves
