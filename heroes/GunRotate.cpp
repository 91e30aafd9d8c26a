/*
 * Connects the Rotate control's performed event directly to the behaviour's Rotate, from enable to
 * disable.
 */
#include "heroes/GunRotate.h"

using My::Gameplay::Gun::Bevaviour::Rotate::GunRotate;
using My::Gameplay::Gun::Bevaviour::Rotate::GunRotateBehaviourBase;

HG_COMPONENT(My::Gameplay::Gun::Bevaviour::Rotate::GunRotate) {
    t.Field("inputs", &GunRotate::inputs);
    t.Field("rotateBehaviour", &GunRotate::rotateBehaviour);
}

namespace My::Gameplay::Gun::Bevaviour::Rotate {

void GunRotate::OnEnable() {
    GunRotateBehaviourBase& behaviour = *rotateBehaviour;
    inputs->inputs->Gameplay().Rotate().performed.Add<&GunRotateBehaviourBase::Rotate>(&behaviour);
}

void GunRotate::OnDisable() {
    // Has to be the behaviour that OnEnable subscribed: if rotateBehaviour were exchanged while
    // enabled, the old one would stay subscribed.
    GunRotateBehaviourBase& behaviour = *rotateBehaviour;
    inputs->inputs->Gameplay().Rotate().performed.Remove<&GunRotateBehaviourBase::Rotate>(
        &behaviour);
}

} // namespace My::Gameplay::Gun::Bevaviour::Rotate
