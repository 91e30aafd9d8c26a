// The first-level tutorial as the tutorial wave sees it: the wave it reports to, and its start.
#pragma once

#include "engine/core/Ref.h"

namespace My::Gameplay::Waves {
class IEnemyWave;
}

namespace My::Tutorial {

class ITutorial {
public:
    virtual ~ITutorial() = default;
    virtual engine::Ref<Gameplay::Waves::IEnemyWave> enemyWave() const = 0;
    virtual void SetEnemyWave(engine::Ref<Gameplay::Waves::IEnemyWave> wave) = 0;
    virtual void Init() = 0;
    virtual void End() = 0;
};

} // namespace My::Tutorial
