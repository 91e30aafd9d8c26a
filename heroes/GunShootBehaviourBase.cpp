/*
 * Registers the abstract shooting behaviour with the inputs field its kinds share.
 */
#include "heroes/GunShootBehaviourBase.h"

using My::Gameplay::Gun::Bevaviour::Shoot::GunShootBehaviourBase;

HG_ABSTRACT(My::Gameplay::Gun::Bevaviour::Shoot::GunShootBehaviourBase) {
    t.Field("inputs", &GunShootBehaviourBase::inputs);
}
