/*
 * Turns pointer movement into a clamped yaw that is kept between calls and written to the loaded
 * hero, then to the aim indicator. The yaw belongs to the gun, not to the hero, so it carries over
 * from one loaded hero to the next.
 */
#include "heroes/SimpleGunRotateBehaviour.h"

#include "engine/core/Entity.h"
#include "engine/tween/MaterialTweens.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"

#include <algorithm>

using My::Gameplay::Gun::Bevaviour::Rotate::SimpleGunRotateBehaviour;

HG_COMPONENT(My::Gameplay::Gun::Bevaviour::Rotate::SimpleGunRotateBehaviour) {
    t.Base<My::Gameplay::Gun::Bevaviour::Rotate::GunRotateBehaviourBase>();
    t.Field("shootBehaviour", &SimpleGunRotateBehaviour::shootBehaviour);
    t.Field("Indicator", &SimpleGunRotateBehaviour::Indicator);
    t.Field("MouseSensitivity", &SimpleGunRotateBehaviour::MouseSensitivity);
    t.Field("maxValueToRotate", &SimpleGunRotateBehaviour::maxValueToRotate);
    t.Field("invert", &SimpleGunRotateBehaviour::invert);
    t.Field("indicatorMaterial", &SimpleGunRotateBehaviour::indicatorMaterial);
}

namespace My::Gameplay::Gun::Bevaviour::Rotate {

void SimpleGunRotateBehaviour::Rotate(const engine::CallbackContext& context) {
    if (engine::Material* m = indicatorMaterial.Get()) engine::Tweens::Fade(*m, 1, 0.5f);
    const engine::Vec2 d = context.ReadValue<engine::Vec2>();
    _context = d * MouseSensitivity;
    _mouseY = _context.x * static_cast<float>(invert);
    // At the default sensitivity a movement of 100 adds 20 degrees, so from 80 the yaw stops at
    // 90. maxValueToRotate must not be negative, or the clamp range is reversed.
    _yRotation = std::clamp(_yRotation + _mouseY, -maxValueToRotate, maxValueToRotate);
    Characters::Hero::SingleSuperhero* loaded = shootBehaviour->hero.Get();
    if (!loaded) return;
    loaded->transform().SetLocalRotation(engine::QuatFromEuler({0, _yRotation, 0}));
    // SimpleShootBehaviour copies its own indicator's rotation onto the hero every update; where
    // both refer to one entity, skipping this line would undo the turn.
    Indicator->transform().SetRotation(loaded->transform().rotation());
}

} // namespace My::Gameplay::Gun::Bevaviour::Rotate
