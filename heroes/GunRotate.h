// Hands every movement of the pointer to the gun's turning behaviour while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "heroes/GunRotateBehaviourBase.h"
#include "ui/input/Input_SO.h"

namespace My::Gameplay::Gun::Bevaviour::Rotate {

class GunRotate : public engine::Component {
    HG_REFLECTED(GunRotate);

public:
    engine::Ref<GunRotateBehaviourBase> rotateBehaviour;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<Scriptables::Input_SO> inputs;
};

} // namespace My::Gameplay::Gun::Bevaviour::Rotate
