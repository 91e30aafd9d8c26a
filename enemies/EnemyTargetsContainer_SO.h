// The registry of the gate's targets; each target adds itself when created.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

#include <vector>

namespace My::Characters::Enemy {
class EnemyTarget;
}

namespace My::Scriptables::Container {

class EnemyTargetsContainer_SO : public engine::Asset {
public:
    std::vector<engine::Ref<Characters::Enemy::EnemyTarget>> enemyTargetList;

    void Add(Characters::Enemy::EnemyTarget& target);
    void Clear() { enemyTargetList.clear(); }
};

} // namespace My::Scriptables::Container
