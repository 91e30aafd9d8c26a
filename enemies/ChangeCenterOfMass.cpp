/*
 * Sets the body's centre of mass once per enabling, so a marker moved later counts only after the
 * next enabling, and wakes the body at every fixed step.
 */
#include "enemies/ChangeCenterOfMass.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

using My::Characters::Enemy::ChangeCenterOfMass;

HG_COMPONENT(My::Characters::Enemy::ChangeCenterOfMass) {
    t.Field("rb", &ChangeCenterOfMass::rb);
    t.Field("centerOfMass", &ChangeCenterOfMass::centerOfMass);
}

namespace My::Characters::Enemy {

void ChangeCenterOfMass::OnEnable() {
    ApplyCenterOfMass(*centerOfMass);
}

void ChangeCenterOfMass::ApplyCenterOfMass(engine::Entity& marker) {
    // Multiplied per axis: a marker at (0, -1, 0) under a scale of 2 gives (0, -2, 0).
    rb->SetCenterOfMass(marker.transform().localPosition() * transform().localScale());
}

void ChangeCenterOfMass::OnFixedUpdate() {
    rb->WakeUp();
}

} // namespace My::Characters::Enemy
