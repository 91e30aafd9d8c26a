/*
 * Registers the enemy health base as abstract, without authored fields.
 */
#include "enemies/EnemyHealthBase.h"

#include "engine/core/TypeRegistry.h"

HG_ABSTRACT(My::Characters::Enemy::EnemyHealthBase) {}
