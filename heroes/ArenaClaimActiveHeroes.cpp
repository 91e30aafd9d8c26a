/*
 * Records the pool of each hero on the field when OnWin fires, then empties the field list.
 * Enabling the component subscribes Claim and starts a routine that, after a delay, looks at the
 * recorded pools. The record is static, so all instances share it.
 */
#include "heroes/ArenaClaimActiveHeroes.h"

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroPooling_SO.h"

HG_COMPONENT(ArenaClaimActiveHeroes) {
    t.Field("activeHerosContainer", &ArenaClaimActiveHeroes::activeHerosContainer);
    t.Field("OnWin", &ArenaClaimActiveHeroes::OnWin);
    t.Field("PossitionMatrix", &ArenaClaimActiveHeroes::PossitionMatrix);
    t.Method("Claim", &ArenaClaimActiveHeroes::Claim);
}

engine::Static<std::vector<engine::Ref<My::Scriptables::Pooling::SuperHeroPooling_SO>>>
    ArenaClaimActiveHeroes::superHeroPoolings;

void ArenaClaimActiveHeroes::OnEnable() {
    OnWin->AddListener<&ArenaClaimActiveHeroes::Claim>(this);
    StartRoutine(ShootActiveEnemiesOnStart());
}

void ArenaClaimActiveHeroes::Claim() {
    for (const auto& hero : activeHerosContainer->activeHeroes)
        superHeroPoolings.push_back(hero->heroPooling());
    // Cleared only after the pools have been copied out; a second call then finds no heroes and
    // records nothing more.
    activeHerosContainer->Clear();
}

engine::Routine ArenaClaimActiveHeroes::ShootActiveEnemiesOnStart() {
    co_await engine::WaitForSecondsRealtime(1.0f);
    if (superHeroPoolings.empty()) {
        PossitionMatrix.clear();
        superHeroPoolings.clear();
        co_return;
    }
    co_await engine::WaitForSecondsRealtime(0.5f);
    const int count = static_cast<int>(PossitionMatrix.size());
    // Without a free place there is no index to draw, so the routine stops with an error naming
    // the entity before it reaches the erase.
    if (count == 0)
        throw engine::IndexOutOfRangeError(entityName() + " has no free place in the arena");
    PossitionMatrix.erase(PossitionMatrix.begin() + engine::Random::Range(0, count));
    throw engine::NotImplementedError(entityName());
}
