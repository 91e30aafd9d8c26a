/*
 * Stocks several hero pools from one list, passing its own entity as the owner for both filling
 * and clearing.
 */
#include "heroes/SpawnSuperheroessOnAwake.h"

#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/SuperHeroPooling_SO.h"

using My::Core::Pooling::SpawnSuperheroessOnAwake;

HG_COMPONENT(My::Core::Pooling::SpawnSuperheroessOnAwake) {
    t.Field("superHero_List", &SpawnSuperheroessOnAwake::superHero_List);
    t.Field("activeHerosContainer", &SpawnSuperheroessOnAwake::activeHerosContainer);
}

namespace My::Core::Pooling {

void SpawnSuperheroessOnAwake::OnCreate() {
    // Three listed pools make 90 heroes.
    for (const auto& pool : superHero_List)
        pool->Spawn(kQuantity, &entity());
}

void SpawnSuperheroessOnAwake::OnDisable() {
    for (const auto& pool : superHero_List)
        pool->Clear(entity());
    // Emptied after the loop that reads it, so another disable has nothing left to clear.
    superHero_List.clear();
}

} // namespace My::Core::Pooling
