// An unfinished way of bringing claimed heroes back: it records the kinds of the live heroes at
// a win and was meant to place them in the arena; its placing step is not implemented.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GlobalEvent.h"

#include <vector>

namespace My::Scriptables::Container {
class ActiveHerosContainer_SO;
}
namespace My::Scriptables::Pooling {
class SuperHeroPooling_SO;
}

class ArenaClaimActiveHeroes : public engine::Component {
    HG_REFLECTED(ArenaClaimActiveHeroes);

public:
    // The kinds recorded at the last win, one entry per live hero; kept for the whole run.
    static engine::Static<std::vector<engine::Ref<My::Scriptables::Pooling::SuperHeroPooling_SO>>>
        superHeroPoolings;

    // Free places in the arena.
    std::vector<engine::Ref<engine::Entity>> PossitionMatrix;

    void Claim();

protected:
    void OnEnable() override;

private:
    engine::Routine ShootActiveEnemiesOnStart();

    engine::Ref<My::Scriptables::Container::ActiveHerosContainer_SO> activeHerosContainer;
    engine::Ref<My::Scriptables::Event::GlobalEvent> OnWin;
};
