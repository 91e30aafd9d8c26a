// The gun's turning: the pointer's horizontal movement turns the loaded hero about the vertical
// axis, held within ±maxValueToRotate, and the aim indicator follows the hero.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "heroes/GunRotateBehaviourBase.h"

#include <cstdint>

namespace My::Gameplay::Gun::Bevaviour::Shoot {
class SimpleShootBehaviour;
}

namespace My::Gameplay::Gun::Bevaviour::Rotate {

class SimpleGunRotateBehaviour : public GunRotateBehaviourBase {
    HG_REFLECTED(SimpleGunRotateBehaviour);

public:
    engine::Ref<Shoot::SimpleShootBehaviour> shootBehaviour;
    engine::Ref<engine::Entity> Indicator;
    // Degrees per unit of pointer movement.
    float MouseSensitivity = 0.2f;
    float maxValueToRotate = 90.0f;
    // -1 mirrors the turn, 0 freezes it.
    int32_t invert = 1;
    engine::Ref<engine::Material> indicatorMaterial;

    void Init(engine::Entity& whatToRotate) override { (void)whatToRotate; }
    void Rotate(const engine::CallbackContext& context) override;
    void SetDefault() override {}

    float yRotation() const { return _yRotation; }

private:
    engine::Vec2 _context{0, 0};
    float _mouseY = 0;
    float _yRotation = 0;
};

} // namespace My::Gameplay::Gun::Bevaviour::Rotate
