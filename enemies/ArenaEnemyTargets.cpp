/*
 * Exposes the target registry reference to authored data under the name "targetsHolder".
 */
#include "enemies/ArenaEnemyTargets.h"

#include "engine/core/TypeRegistry.h"

using My::Characters::Enemy::ArenaEnemyTargets;

HG_COMPONENT(My::Characters::Enemy::ArenaEnemyTargets) {
    t.Field("targetsHolder", &ArenaEnemyTargets::targetsHolder);
}
