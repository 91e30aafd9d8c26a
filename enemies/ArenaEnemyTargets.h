// Holds the arena's target registry for authored use; it has no behaviour.
#pragma once

#include "enemies/EnemyTargetsContainer_SO.h"
#include "engine/core/Component.h"

namespace My::Characters::Enemy {

class ArenaEnemyTargets : public engine::Component {
public:
    engine::Ref<Scriptables::Container::EnemyTargetsContainer_SO> targetsHolder;
};

} // namespace My::Characters::Enemy
