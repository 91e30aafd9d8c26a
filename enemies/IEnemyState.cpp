/*
 * Registers the state interface as an abstract type without fields.
 */
#include "enemies/IEnemyState.h"

#include "engine/core/TypeRegistry.h"

HG_ABSTRACT(My::Characters::Enemy::IEnemyState) {}
