// The gun's shooting: holds one hero frozen on the muzzle, launches it on a release when ready,
// and reloads: after `delay` the launched hero starts attacking and a new hero rises into
// place; one second later the gun is ready and all input is switched on.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "heroes/GunShootBehaviourBase.h"

namespace My::Characters::Hero {
class SingleSuperhero;
}
namespace My::Scriptables::Pooling {
class SuperHeroPooling_SO;
}
namespace My::Gameplay::Gun {
class GunClaimActiveHeroes;
}

namespace My::Gameplay::Gun::Bevaviour::Shoot {

class SimpleShootBehaviour : public GunShootBehaviourBase {
    HG_REFLECTED(SimpleShootBehaviour);

public:
    static constexpr float kReadySeconds = 1.0f;
    static constexpr float kRestHeight = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;

    // Raised at the start of every reload, the first one included.
    engine::AuthoredEvent OnAfterShoot;
    engine::Ref<engine::Entity> shootPosition;
    float delay = 0;
    // The loaded hero; right after a shot, the hero just launched.
    engine::Ref<Characters::Hero::SingleSuperhero> hero;
    bool CanShoot = false;
    float desiredForce = 20000.0f;

    void Init(engine::Entity& whatToRotate) override { shootPosition = whatToRotate; }
    // Launches the loaded hero if the gun is ready; the context is not read.
    void Shoot(const engine::CallbackContext& context) override;
    void SetDefault() override {}
    // Starts a reload (the gun's claiming routine calls it when it ends).
    void StartGetANewOne();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void StartShooting();
    void FadeIndicatorOut();
    engine::Routine GetANewOne();

    engine::Ref<Scriptables::Pooling::SuperHeroPooling_SO> pooler;
    engine::Ref<GunClaimActiveHeroes> gunClaim;
    engine::Ref<engine::Material> material;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Entity> indicator;
    engine::Ref<engine::Material> indicatorMaterial;
};

} // namespace My::Gameplay::Gun::Bevaviour::Shoot
