// Moves a body's centre of mass to a marker and keeps the body awake, so it never sleeps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace My::Characters::Enemy {

class ChangeCenterOfMass : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Entity> centerOfMass;

    // The marker's local position, scaled by this entity's local scale.
    void ApplyCenterOfMass(engine::Entity& marker);

protected:
    void OnEnable() override;
    void OnFixedUpdate() override;
};

} // namespace My::Characters::Enemy
