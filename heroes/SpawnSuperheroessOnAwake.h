// Fills each listed hero pool with 30 heroes under its own entity when created, and takes its
// own heroes out of the pools' queues (and empties its own list) when it goes away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace My::Scriptables::Container {
class ActiveHerosContainer_SO;
}
namespace My::Scriptables::Pooling {
class SuperHeroPooling_SO;
}

namespace My::Core::Pooling {

class SpawnSuperheroessOnAwake : public engine::Component {
    HG_REFLECTED(SpawnSuperheroessOnAwake);

public:
    static constexpr int kQuantity = 30;

    std::vector<engine::Ref<Scriptables::Pooling::SuperHeroPooling_SO>> superHero_List;
    engine::Ref<Scriptables::Container::ActiveHerosContainer_SO> activeHerosContainer;

protected:
    void OnCreate() override;
    void OnDisable() override;
};

} // namespace My::Core::Pooling
