// The hero portal's colour: native when created and right after a shot, back to the active
// colour a while later.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

class HeroPortalColorHandler : public engine::Component {
    HG_REFLECTED(HeroPortalColorHandler);

public:
    engine::Color nativeColor;
    engine::Color activeColor;
    engine::Ref<engine::Material> material;

    // Native colour now, the active one `time` real seconds later.
    void OnShoot(float time);

protected:
    void OnCreate() override;

private:
    engine::Routine BackToActive(float time);
};
