/*
 * Walks the entries in a coroutine, spawning the full quantity of one before touching the next.
 * When the loops end it raises OnConditionComplete, which OnStart has bound to Win, and Win either
 * wins the level or moves the manager on.
 */
#include "enemies/EnemyWaveCondition_Quantity_Sequantial.h"

#include "enemies/EnemySpawnPointSource.h"
#include "enemies/EnemyWavesManager.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "flow/CostomLevelManager.h"

using My::Gameplay::Waves::EnemyWaveCondition_Quantity_Sequantial;

HG_RECORD(My::Gameplay::Waves::Settings) {
    t.Field("quantity", &My::Gameplay::Waves::Settings::quantity);
    t.Field("spawnPointSource", &My::Gameplay::Waves::Settings::spawnPointSource);
}

HG_COMPONENT(My::Gameplay::Waves::EnemyWaveCondition_Quantity_Sequantial) {
    t.Base<My::Gameplay::Waves::IEnemyWave>();
    t.Field("deleayBetweenSpawns", &EnemyWaveCondition_Quantity_Sequantial::deleayBetweenSpawns);
    t.Field("settings", &EnemyWaveCondition_Quantity_Sequantial::settings);
}

namespace My::Gameplay::Waves {

void EnemyWaveCondition_Quantity_Sequantial::OnStart() {
    if (!enemyWaves) enemyWaves = entity().GetComponentInParent<EnemyWavesManager>();
    OnConditionComplete.Add<&EnemyWaveCondition_Quantity_Sequantial::Win>(this);
    StartRoutine(Spawn());
}

engine::Routine EnemyWaveCondition_Quantity_Sequantial::Spawn() {
    co_await engine::NextFrame();
    for (size_t entry = 0; entry < settings.size(); ++entry) {
        for (int i = 0; i < settings[entry].quantity; ++i) {
            settings[entry].spawnPointSource->SpawnRandomly();
            // The pause follows every spawn, the last one included. Entries of 2 and 1 with a 5 s
            // delay spawn at 0, 5 and 10 s and complete at 15 s; an entry with quantity 0 takes no
            // time.
            co_await engine::WaitForSecondsRealtime(deleayBetweenSpawns);
        }
    }
    OnConditionComplete.Invoke();
}

void EnemyWaveCondition_Quantity_Sequantial::Win() {
    StopAllRoutines();
    EnemyWavesManager& manager = *enemyWaves;
    // IsLast compares with the back of the manager's list and throws if that list is empty.
    if (manager.IsLast(*this))
        manager.costomLevelManager->Win();
    else
        manager.GoToNext();
}

void EnemyWaveCondition_Quantity_Sequantial::OnEnd() {
    entity().SetActive(false);
}

void EnemyWaveCondition_Quantity_Sequantial::OnDestroy() {
    Clear();
}

} // namespace My::Gameplay::Waves
