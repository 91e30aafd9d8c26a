/*
 * Registers the abstract bullet type, without any fields of its own.
 */
#include "heroes/BulletBase.h"

#include "engine/core/TypeRegistry.h"

HG_ABSTRACT(My::Gameplay::Gun::Bullet::BulletBase) {}
