/*
 * Runs two endless coroutines side by side, one spawning enemies and one wearing the duration
 * down. Spawn sets up the time bar and then starts CountDown; when the time is used up, the
 * completion event reaches Win, which stops both and hides the bar.
 */
#include "enemies/EnemyWaveCondition_Timer.h"

#include "enemies/EnemySpawnPointSource.h"
#include "enemies/EnemyWavesManager.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "flow/CostomLevelManager.h"
#include "ui/waves/TimeProgression_SO.h"
#include "ui/windows/LosingWindow.h"

using My::Gameplay::Waves::EnemyWaveCondition_Timer;

HG_COMPONENT(My::Gameplay::Waves::EnemyWaveCondition_Timer) {
    t.Base<My::Gameplay::Waves::IEnemyWave>();
    t.Field("timeProgression", &EnemyWaveCondition_Timer::timeProgression);
    t.Field("durationInSeconds", &EnemyWaveCondition_Timer::durationInSeconds);
    t.Field("deleayBetweenSpawns", &EnemyWaveCondition_Timer::deleayBetweenSpawns);
    t.Field("spawnPointSource", &EnemyWaveCondition_Timer::spawnPointSource);
}

namespace My::Gameplay::Waves {

void EnemyWaveCondition_Timer::OnStart() {
    OnConditionComplete.Add<&EnemyWaveCondition_Timer::Win>(this);
    StartRoutine(Spawn());
}

engine::Routine EnemyWaveCondition_Timer::Spawn() {
    co_await engine::NextFrame();
    // The bar receives the full duration here, before CountDown starts subtracting from the same
    // field.
    timeProgression->OnStart(durationInSeconds);
    StartRoutine(CountDown());
    while (true) {
        // The wait comes first, so the first enemy is due one whole delay after the clock starts.
        co_await engine::WaitForSecondsRealtime(deleayBetweenSpawns);
        if (::UI::LosingWindow::FakeLost) continue;
        spawnPointSource->SpawnRandomly();
    }
}

engine::Routine EnemyWaveCondition_Timer::CountDown() {
    while (true) {
        co_await engine::WaitForSecondsRealtime(kTickSeconds);
        // The clock stands still with the field: the wave cannot end while the second chance
        // waits for the player.
        if (::UI::LosingWindow::FakeLost) continue;
        durationInSeconds -= 1.0f;
        timeProgression->UpdateWholeValue(durationInSeconds);
        // A duration of 5 goes 4, 3, 2, 1, 0 and completes on the fifth tick, because 1 is not yet
        // below 1.
        if (durationInSeconds < 1.0f) OnConditionComplete.Invoke();
    }
}

void EnemyWaveCondition_Timer::Win() {
    // Neither loop ends by itself; left running, CountDown would raise completion again on each
    // later tick.
    StopAllRoutines();
    timeProgression->Disable();
    EnemyWavesManager& manager = *enemyWaves;
    if (manager.IsLast(*this))
        manager.costomLevelManager->Win();
    else
        manager.GoToNext();
}

void EnemyWaveCondition_Timer::OnEnd() {
    entity().SetActive(false);
    Clear();
}

} // namespace My::Gameplay::Waves
