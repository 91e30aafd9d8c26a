// A wave of a level: it decides what it spawns and when it is complete, then raises its own
// OnConditionComplete, to which every kind subscribes its Win. The wave manager starts it
// (OnStart) and ends it (OnEnd).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace My::Gameplay::Waves {

class EnemyWavesManager;

class IEnemyWave : public engine::Component {
public:
    static constexpr float delayBeforeStart = 0.0f;

    // The enemy deaths the wave accounts for.
    int enemiesCount = 0;
    engine::Ref<EnemyWavesManager> enemyWaves;
    engine::Event<> OnConditionComplete;
    engine::Event<> OnEnemyDie;

    // Begins the wave.
    virtual void OnStart() = 0;
    virtual void OnEnd() = 0;
    virtual void Win() = 0;
    // Drops every listener of both events and forgets the manager.
    virtual void Clear();
};

} // namespace My::Gameplay::Waves
