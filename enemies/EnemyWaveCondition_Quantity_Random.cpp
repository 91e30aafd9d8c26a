/*
 * Runs a wave from a spawning coroutine that calls Tick until no entry is left, and two completion
 * checks: one counts deaths, the other looks for an empty field. Both checks raise
 * OnConditionComplete, which OnStart has bound to Win. Win stops the routines and hands over to
 * the manager that OnCreate found in the parents.
 */
#include "enemies/EnemyWaveCondition_Quantity_Random.h"

#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemySpawnPointSource.h"
#include "enemies/EnemyWavesManager.h"
#include "enemies/SimpleEnemyHealth.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "ui/waves/WaveUI.h"
#include "ui/windows/LosingWindow.h"

using My::Gameplay::Waves::EnemyWaveCondition_Quantity_Random;

HG_RECORD(My::Gameplay::Waves::EnemyWaveCondition_Quantity_Random::Settings) {
    using S = EnemyWaveCondition_Quantity_Random::Settings;
    t.Field("quantity", &S::quantity);
    t.Field("enemyPoolings", &S::enemyPoolings);
    t.Field("spawnPointSource", &S::spawnPointSource);
}

HG_COMPONENT(My::Gameplay::Waves::EnemyWaveCondition_Quantity_Random) {
    t.Base<My::Gameplay::Waves::IEnemyWave>();
    t.Field("deleayBetweenSpawns", &EnemyWaveCondition_Quantity_Random::deleayBetweenSpawns);
    t.Field("settings", &EnemyWaveCondition_Quantity_Random::settings);
    t.Field("enemyDieEvent", &EnemyWaveCondition_Quantity_Random::enemyDieEvent);
}

namespace My::Gameplay::Waves {

using Characters::Enemy::SimpleEnemyHealth;
using My::UI::WaveUI;

void EnemyWaveCondition_Quantity_Random::OnCreate() {
    if (!enemyWaves) enemyWaves = entity().GetComponentInParent<EnemyWavesManager>();
}

void EnemyWaveCondition_Quantity_Random::OnDestroy() {
    settings.clear();
    OnConditionComplete.Clear();
    OnEnemyDie.Clear();
    enemyWaves.Reset();
}

void EnemyWaveCondition_Quantity_Random::OnStart() {
    OnConditionComplete.Add<&EnemyWaveCondition_Quantity_Random::Win>(this);
    SimpleEnemyHealth::OnDie.Add<&EnemyWaveCondition_Quantity_Random::CheckForWin>(this);
    StartRoutine(Spawn());
}

engine::Routine EnemyWaveCondition_Quantity_Random::Spawn() {
    co_await engine::NextFrame();
    WaveUI::instance->Enable();
    while (!settings.empty()) {
        co_await engine::WaitForSecondsRealtime(deleayBetweenSpawns);
        // Goes back to the wait, so a held tick costs a full delay but takes nothing off any
        // quantity.
        if (::UI::LosingWindow::FakeLost) continue;
        Tick();
    }
}

void EnemyWaveCondition_Quantity_Random::Tick() {
    const int count = static_cast<int>(settings.size());
    const int index = count >= 2 ? engine::Random::Range(0, count) : 0;
    Settings& entry = settings[static_cast<size_t>(index)];
    // A spent entry is erased by the next tick that picks it, not by its last spawn. An entry with
    // quantity 2 therefore uses three ticks: two spawn, and the third only removes it.
    if (entry.quantity <= 0) {
        settings.erase(settings.begin() + index);
        return;
    }
    --entry.quantity;
    if (entry.enemyPoolings.empty())
        throw engine::IndexOutOfRangeError(entityName() + ": a settings entry has no pools");
    const int pick = engine::Random::Range(0, static_cast<int>(entry.enemyPoolings.size()));
    EnemySpawnPointSource& source = *entry.spawnPointSource;
    source.enemyPooling = entry.enemyPoolings[static_cast<size_t>(pick)];
    source.SpawnRandomly();
}

void EnemyWaveCondition_Quantity_Random::CheckForWin() {
    // Tested before the decrement: with enemiesCount at 3 the deaths see 3, 2 and 1, and the third
    // starts the delayed win.
    if (enemiesCount <= 1) StartRoutine(WinAfterDelay());
    --enemiesCount;
    WaveUI::instance->SetProgressValue(1.0f);
}

engine::Routine EnemyWaveCondition_Quantity_Random::WinAfterDelay() {
    co_await engine::WaitForSecondsRealtime(kWinDelaySeconds);
    OnConditionComplete.Invoke();
    SimpleEnemyHealth::OnDie.Remove<&EnemyWaveCondition_Quantity_Random::CheckForWin>(this);
}

void EnemyWaveCondition_Quantity_Random::OnFixedUpdate() {
    // The empty list matters as much as the empty field. The last enemy appears 0.1 s after its
    // spawn call, while its entry stays listed for at least one more delay (1.5 s by default), so
    // that gap is not taken for a cleared wave.
    if (enemyWaves->activeEnemiesContainer->Length() == 0 && settings.empty()) {
        // Switched off before the event is raised, so the next physics step does not report
        // completion again.
        SetEnabled(false);
        OnConditionComplete.Invoke();
    }
}

void EnemyWaveCondition_Quantity_Random::Win() {
    StopAllRoutines();
    enemyWaves->GoToNext();
}

void EnemyWaveCondition_Quantity_Random::OnEnd() {
    entity().SetActive(false);
    Clear();
}

void EnemyWaveCondition_Quantity_Random::Clear() {
    SimpleEnemyHealth::OnDie.Remove<&EnemyWaveCondition_Quantity_Random::CheckForWin>(this);
}

} // namespace My::Gameplay::Waves
