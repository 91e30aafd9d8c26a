// Turns a health bar to the main camera's rotation when it is switched on (once; it does not
// follow the camera afterwards).
#pragma once

#include "engine/core/Component.h"

namespace My::Characters::Enemy {

class HealthBarLookAtPlayer : public engine::Component {
protected:
    void OnEnable() override;
};

} // namespace My::Characters::Enemy
