// What the gun does with the pointer's movements; exchangeable behind GunRotate.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/CallbackContext.h"

namespace My::Gameplay::Gun::Bevaviour::Rotate {

class GunRotateBehaviourBase : public engine::Component {
public:
    virtual void Init(engine::Entity& whatToRotate) = 0;
    virtual void Rotate(const engine::CallbackContext& context) = 0;
    virtual void SetDefault() = 0;
};

} // namespace My::Gameplay::Gun::Bevaviour::Rotate
