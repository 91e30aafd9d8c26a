// Hands every release of the fire control to the gun's shooting behaviour while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "heroes/GunShootBehaviourBase.h"
#include "ui/input/Input_SO.h"

namespace My::Gameplay::Gun::Bevaviour::Shoot {

class GunShoot : public engine::Component {
    HG_REFLECTED(GunShoot);

public:
    engine::Ref<GunShootBehaviourBase> shootBehaviour;

protected:
    void OnEnable() override;
    // Unsubscribes, then resets the behaviour.
    void OnDisable() override;

private:
    engine::Ref<Scriptables::Input_SO> inputs;
};

} // namespace My::Gameplay::Gun::Bevaviour::Shoot
