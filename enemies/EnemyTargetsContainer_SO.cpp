/*
 * Appends targets to one shared list in the order Add is called, without looking for a target that
 * is already there.
 */
#include "enemies/EnemyTargetsContainer_SO.h"

#include "enemies/EnemyTarget.h"
#include "engine/core/TypeRegistry.h"

HG_ASSET(My::Scriptables::Container::EnemyTargetsContainer_SO) {}

namespace My::Scriptables::Container {

void EnemyTargetsContainer_SO::Add(Characters::Enemy::EnemyTarget& target) {
    enemyTargetList.emplace_back(&target);
}

} // namespace My::Scriptables::Container
