/*
 * Tracks the heroes on the field as references that may outlive their heroes, which is why the
 * sweep and search methods skip empty entries. Add and Remove maintain the list, PutInAll sends
 * its heroes back to their pools, and FindClosest searches it. Claim turns it into one stored
 * count per pool, while NotClaim only zeroes those counts; both end by clicking the given button.
 */
#include "heroes/ActiveHerosContainer_SO.h"

#include "framework/ListExtentions.h"
#include "heroes/AllHeroes_SO.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroPooling_SO.h"

#include <algorithm>

using My::Scriptables::Container::ActiveHerosContainer_SO;

HG_ASSET(My::Scriptables::Container::ActiveHerosContainer_SO) {
    t.Field("claim", &ActiveHerosContainer_SO::claim);
    t.Field("allHeroes", &ActiveHerosContainer_SO::allHeroes);
    t.Field("Groot", &ActiveHerosContainer_SO::Groot);
    t.Method("Claim", &ActiveHerosContainer_SO::Claim);
    t.Method("NotClaim", &ActiveHerosContainer_SO::NotClaim);
}

namespace My::Scriptables::Container {

ActiveHerosContainer_SO::ActiveHerosContainer_SO() {
    // Avoids regrowth up to 256 entries; this is no limit, as a 257th entry just reallocates.
    activeHeroes.reserve(256);
    activeHeroesTemp.reserve(256);
}

void ActiveHerosContainer_SO::Add(SingleSuperhero& sendHero) {
    activeHeroes.emplace_back(&sendHero);
}

AllHeroes_SO& ActiveHerosContainer_SO::heroKinds() const {
    return *allHeroes;
}

void ActiveHerosContainer_SO::Remove(SingleSuperhero& sendHero) {
    auto it = std::find_if(activeHeroes.begin(), activeHeroes.end(),
                           [&](const engine::Ref<SingleSuperhero>& h) { return h == &sendHero; });
    // Erasing shifts later entries down, so the hand-out order survives; an unlisted hero changes
    // nothing.
    if (it != activeHeroes.end()) activeHeroes.erase(it);
}

void ActiveHerosContainer_SO::RemoveAllNulls() {
    ListExtentions::RemoveAllNulls(activeHeroes);
}

void ActiveHerosContainer_SO::PutInAll() {
    RemoveAllNulls();
    // The loop runs over a copy, so it stays valid even if returning a hero to its pool alters
    // activeHeroes.
    activeHeroesTemp.insert(activeHeroesTemp.end(), activeHeroes.begin(), activeHeroes.end());
    for (const auto& ref : activeHeroesTemp) {
        SingleSuperhero* hero = ref.Get();
        if (!hero) continue;
        if (Pooling::SuperHeroPooling_SO* pool = hero->heroPooling().Get()) pool->PutIn(*hero);
    }
    // Needed because the next call appends to this list.
    activeHeroesTemp.clear();
}

Characters::Hero::SingleSuperhero* ActiveHerosContainer_SO::FindClosest(const engine::Vec3& pos,
                                                                        float minDistance) const {
    SingleSuperhero* closest = nullptr;
    float best = minDistance;
    for (const auto& ref : activeHeroes) {
        SingleSuperhero* hero = ref.Get();
        if (!hero) continue;
        const float d = glm::distance(hero->transform().position(), pos);
        // Since best starts at the limit, one comparison checks both range and nearness. With a
        // limit of 5 and distances 6, 4, 4, 3, the 6 is rejected, the first 4 taken, the second
        // ignored, and the 3 wins.
        if (d < best) {
            best = d;
            closest = hero;
        }
    }
    return closest;
}

void ActiveHerosContainer_SO::Claim(const engine::Ref<engine::Button>& button) {
    // Zeroed first because the next loop counts up from the stored value: an old 3 plus 2 live
    // heroes would otherwise give 5. Kinds without live heroes end at 0.
    for (const auto& pool : allHeroes->allHeroes)
        pool->SetClaimedCount(0);
    for (const auto& hero : activeHeroes) {
        Pooling::SuperHeroPooling_SO& pool = *hero->heroPooling();
        pool.SetClaimedCount(pool.ClaimedCount() + 1);
    }
    // Three live heroes of this kind are stored as 2 and two as 1, but a single one stays 1.
    if (Groot->ClaimedCount() >= 2) Groot->SetClaimedCount(Groot->ClaimedCount() - 1);
    // Clicked last, so the button's listeners already see the final counts.
    if (engine::Button* b = button.Get()) b->onClick.Invoke();
}

void ActiveHerosContainer_SO::NotClaim(const engine::Ref<engine::Button>& button) {
    for (const auto& pool : allHeroes->allHeroes)
        pool->SetClaimedCount(0);
    if (engine::Button* b = button.Get()) b->onClick.Invoke();
}

} // namespace My::Scriptables::Container
