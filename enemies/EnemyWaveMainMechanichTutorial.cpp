/*
 * Picks one of two ways to play the wave from a stored string: a tutorial component takes over, or
 * a single enemy is spawned. The lone enemy's path listens for deaths, and OnConditionComplete is
 * bound to the same parameterless Win, which records the tutorial as seen and wins the level.
 */
#include "enemies/EnemyWaveMainMechanichTutorial.h"

#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemySpawnPoint.h"
#include "enemies/EnemyWavesManager.h"
#include "enemies/SimpleEnemyHealth.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "flow/CostomLevelManager.h"

using My::Gameplay::Waves::EnemyWaveMainMechanichTutorial;

HG_COMPONENT(My::Gameplay::Waves::EnemyWaveMainMechanichTutorial) {
    t.Base<My::Gameplay::Waves::IEnemyWave>();
    t.Field("MainMechanichsTutorial", &EnemyWaveMainMechanichTutorial::MainMechanichsTutorial);
    t.Field("spawnPoint", &EnemyWaveMainMechanichTutorial::spawnPoint);
    t.Field("enemyPooling", &EnemyWaveMainMechanichTutorial::enemyPooling);
    t.Field("onEnemyDie", &EnemyWaveMainMechanichTutorial::onEnemyDie);
}

namespace My::Gameplay::Waves {

using Characters::Enemy::SimpleEnemyHealth;
using Self = EnemyWaveMainMechanichTutorial;

bool EnemyWaveMainMechanichTutorial::HasShown() {
    // The stored value must equal the key itself; any other text counts as not seen.
    return engine::Prefs::Current().GetString(TUTORIAL) == TUTORIAL;
}

void EnemyWaveMainMechanichTutorial::SetHasShown(bool value) {
    (void)value;
    engine::Prefs::Current().SetString(TUTORIAL, TUTORIAL);
}

void EnemyWaveMainMechanichTutorial::OnStart() {
    OnConditionComplete.Add<static_cast<void (Self::*)()>(&Self::Win)>(this);
    tutorial = MainMechanichsTutorial->GetComponent<Tutorial::ITutorial>();
    // With no tutorial component on the entity the enemy path is taken, even if nothing has been
    // shown yet.
    if (Tutorial::ITutorial* t = tutorial.Get(); t && !HasShown()) {
        // The tutorial gets this wave before Init runs, and the return keeps the enemy from
        // spawning beside the lessons.
        t->SetEnemyWave(engine::Ref<IEnemyWave>(this));
        t->Init();
        return;
    }
    SimpleEnemyHealth::OnDie.Add<static_cast<void (Self::*)()>(&Self::Win)>(this);
    StartRoutine(spawnPoint->SpawnEnemyWithEffect(*enemyPooling));
}

void EnemyWaveMainMechanichTutorial::Win(Characters::Enemy::Enemy& enemy) {
    (void)enemy;
    // The cast selects the parameterless overload, the one OnStart added, so that the removal
    // matches it.
    SimpleEnemyHealth::OnDie.Remove<static_cast<void (Self::*)()>(&Self::Win)>(this);
    Win();
}

void EnemyWaveMainMechanichTutorial::Win() {
    SetHasShown(true);
    enemyWaves->costomLevelManager->Win();
}

void EnemyWaveMainMechanichTutorial::OnEnd() {
    entity().SetActive(false);
    Clear();
}

} // namespace My::Gameplay::Waves
