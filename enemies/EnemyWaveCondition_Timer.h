// A wave that lasts `durationInSeconds`: it shows the time bar, counts it down once a second and
// meanwhile spawns one enemy at its spawn-point group every `deleayBetweenSpawns` seconds. While
// the second chance is open both skip their ticks. Complete when less than a second is left.
#pragma once

#include "enemies/IEnemyWave.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace My::Scriptables::Managers {
class TimeProgression_SO;
}

namespace My::Gameplay::Waves {

class EnemySpawnPointSource;

class EnemyWaveCondition_Timer : public IEnemyWave {
    HG_REFLECTED(EnemyWaveCondition_Timer);

public:
    static constexpr float kTickSeconds = 1.0f;

    engine::Ref<Scriptables::Managers::TimeProgression_SO> timeProgression;
    // Counted down in place as the wave runs.
    float durationInSeconds = 5.0f;
    float deleayBetweenSpawns = 5.0f;
    engine::Ref<EnemySpawnPointSource> spawnPointSource;

    void OnStart() override;
    void OnEnd() override;
    void Win() override;

private:
    engine::Routine Spawn();
    engine::Routine CountDown();
};

} // namespace My::Gameplay::Waves
