// Fills an enemy pool when the level starts (30 of every template, under this entity) and
// empties it of its own enemies when the level goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace My::Scriptables::Pooling {
class EnemyPooling_SO;
}

namespace My::Core::Pooling {

class SpawnEnemiesOnAwake : public engine::Component {
public:
    static constexpr int32_t kQuantity = 30;

    engine::Ref<Scriptables::Pooling::EnemyPooling_SO> enemyPooling_SO;

protected:
    void OnBeforeFirstFrame() override;
    void OnDisable() override;
};

} // namespace My::Core::Pooling
