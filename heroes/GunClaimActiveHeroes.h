// The gun's start of a level: takes every hero of the previous level back, launches the heroes
// the player claimed (the stored counts, kind by kind) from the gun, then raises OnClaimEnd.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "ui/input/Input_SO.h"

namespace My::Characters::Hero {
class SingleSuperhero;
}
namespace My::Scriptables {
class AllHeroes_SO;
}
namespace My::Scriptables::Container {
class ActiveHerosContainer_SO;
}

namespace My::Gameplay::Gun {

class GunClaimActiveHeroes : public engine::Component {
    HG_REFLECTED(GunClaimActiveHeroes);

public:
    static constexpr const char* CLAIMING = "Claiming...";
    static constexpr const char* GETREADY = "Get Ready!";
    static constexpr float kClaimForce = 17000.0f;

    // Raised once when the routine ends.
    engine::AuthoredEvent OnClaimEnd;
    // The last claimed hero launched.
    engine::Ref<Characters::Hero::SingleSuperhero> hero;

protected:
    void OnEnable() override;

private:
    engine::Routine ShootActiveEnemiesOnStart();

    engine::Ref<Scriptables::Container::ActiveHerosContainer_SO> activeHerosContainer;
    engine::Ref<Scriptables::Input_SO> inputs;
    engine::Ref<engine::Material> material;
    engine::Ref<Scriptables::AllHeroes_SO> allHeroes;
};

} // namespace My::Gameplay::Gun
