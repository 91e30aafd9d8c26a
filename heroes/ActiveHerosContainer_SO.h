// The heroes on the field, in hand-out order, with the claim at the end of a won level: the
// number of live heroes of each kind goes to the stored claimed counts.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <vector>

namespace My::Characters::Hero {
class SingleSuperhero;
}

namespace My::Scriptables {
class AllHeroes_SO;
}

namespace My::Scriptables::Pooling {
class SuperHeroPooling_SO;
}

namespace My::Scriptables::Container {

class ActiveHerosContainer_SO : public engine::Asset {
    HG_REFLECTED(ActiveHerosContainer_SO);

public:
    using SingleSuperhero = Characters::Hero::SingleSuperhero;

    ActiveHerosContainer_SO();

    std::vector<engine::Ref<SingleSuperhero>> activeHeroes;
    bool claim = false;

    // Appends (a hero already listed is listed again).
    void Add(SingleSuperhero& sendHero);
    // The first occurrence.
    void Remove(SingleSuperhero& sendHero);
    void Clear() { activeHeroes.clear(); }
    // Drops the entries of heroes that no longer exist.
    void RemoveAllNulls();
    // Every live hero back to its pool.
    void PutInAll();
    // The live hero nearest to `pos` strictly closer than `minDistance`; the earlier in the
    // list wins a tie. Null when there is none.
    SingleSuperhero* FindClosest(const engine::Vec3& pos, float minDistance) const;
    // Stores the claimed count of every kind from the live heroes (the `Groot` kind one less
    // when it has two or more), then clicks `button`.
    void Claim(const engine::Ref<engine::Button>& button);
    // Every kind's claimed count to 0, then clicks `button`.
    void NotClaim(const engine::Ref<engine::Button>& button);

    AllHeroes_SO& heroKinds() const;

private:
    std::vector<engine::Ref<SingleSuperhero>> activeHeroesTemp;
    engine::Ref<AllHeroes_SO> allHeroes;
    engine::Ref<Pooling::SuperHeroPooling_SO> Groot;
};

} // namespace My::Scriptables::Container
