// What the gun does with the releases of the fire control; exchangeable behind GunShoot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/CallbackContext.h"
#include "ui/input/Input_SO.h"

namespace My::Gameplay::Gun::Bevaviour::Shoot {

class GunShootBehaviourBase : public engine::Component {
    HG_REFLECTED(GunShootBehaviourBase);

public:
    virtual void Init(engine::Entity& whatToRotate) = 0;
    virtual void Shoot(const engine::CallbackContext& context) = 0;
    virtual void SetDefault() = 0;

protected:
    // Switched on by the behaviour when the gun is ready.
    engine::Ref<Scriptables::Input_SO> inputs;
};

} // namespace My::Gameplay::Gun::Bevaviour::Shoot
