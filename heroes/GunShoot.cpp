/*
 * Connects the cancelled event of the Fire control directly to the behaviour's Shoot, from enable
 * to disable. As with any such pair, shootBehaviour must stay the same in between.
 */
#include "heroes/GunShoot.h"

using My::Gameplay::Gun::Bevaviour::Shoot::GunShoot;
using My::Gameplay::Gun::Bevaviour::Shoot::GunShootBehaviourBase;

HG_COMPONENT(My::Gameplay::Gun::Bevaviour::Shoot::GunShoot) {
    t.Field("inputs", &GunShoot::inputs);
    t.Field("shootBehaviour", &GunShoot::shootBehaviour);
}

namespace My::Gameplay::Gun::Bevaviour::Shoot {

void GunShoot::OnEnable() {
    GunShootBehaviourBase& behaviour = *shootBehaviour;
    inputs->inputs->Gameplay().Fire().cancelled.Add<&GunShootBehaviourBase::Shoot>(&behaviour);
}

void GunShoot::OnDisable() {
    GunShootBehaviourBase& behaviour = *shootBehaviour;
    inputs->inputs->Gameplay().Fire().cancelled.Remove<&GunShootBehaviourBase::Shoot>(&behaviour);
    // Comes after the removal, so no release reaches the behaviour once it is reset.
    behaviour.SetDefault();
}

} // namespace My::Gameplay::Gun::Bevaviour::Shoot
