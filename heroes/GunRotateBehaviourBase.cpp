/*
 * Registers the abstract turning behaviour, without fields of its own.
 */
#include "heroes/GunRotateBehaviourBase.h"

#include "engine/core/TypeRegistry.h"

HG_ABSTRACT(My::Gameplay::Gun::Bevaviour::Rotate::GunRotateBehaviourBase) {}
