/*
 * Keeps a record of each level that ended, fed by the game's events and by a look at the world
 * after each frame. A load opens a fresh record, kills, merges and launches add to it, and a win,
 * a loss or a time-out closes it into the list. Launches are found by comparing the gun and the
 * claiming routine with how they stood at the last look; each launched hero is then followed until
 * it reaches the arena, disappears or runs out of time. AfterFrame prints newly closed records and
 * PrintSummary adds them all up.
 */
#include "app/LevelTally.h"

#include "enemies/GateHealth.h"
#include "enemies/SimpleEnemyHealth.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "flow/ChangeSettingsOnStart.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "framework/Statistics.h"
#include "heroes/GunClaimActiveHeroes.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroMerger.h"

namespace app {

namespace {

// A launched hero that has not crossed the gate line this long after its launch never will.
constexpr double kCrossWithin = 1.5;

const char* ThemeName(LevelName name) {
    switch (name) {
    case LevelName::School:
        return "School";
    case LevelName::Asgard:
        return "Asgard";
    case LevelName::City:
        return "City";
    }
    // A theme without a case above shows as "?", while a level with no theme part keeps the
    // record's "-".
    return "?";
}

void Print(std::FILE* out, int n, const LevelRecord& r) {
    std::fprintf(out,
                 "level %d: index %d, theme %s, %s, %.1f s, kills %d, merges %d, gate %.0f/%.0f, "
                 "arena %d/%d\n",
                 n, r.index, r.theme.c_str(), r.outcome, r.seconds, r.kills, r.merges, r.gate,
                 r.gateMax, r.inArena, r.launched);
}

} // namespace

// The events hold a pointer to this object, so each Add here needs its Remove in the destructor.
// The destructor also uses the level manager and the merger assets again, so both must outlive the
// tally.
LevelTally::LevelTally(engine::World& world, LevelManager& levels)
    : world_(world), levels_(levels) {
    levels_.OnLevelLoaded.Add<&LevelTally::Loaded>(this);
    levels_.OnLevelCompleted.Add<&LevelTally::Won>(this);
    levels_.OnLevelNotPassed.Add<&LevelTally::Lost>(this);
    My::Characters::Enemy::SimpleEnemyHealth::OnDie.Add<&LevelTally::Kill>(this);
    world_.assets().FindAll(mergers_);
    for (auto* m : mergers_)
        m->OnMerge.listeners.Add<&LevelTally::Merge>(this);
    // Room made ahead, not a limit: both lists grow past 64 if they must.
    records_.reserve(64);
    flights_.reserve(64);
    Loaded(); // the first level is up already
}

LevelTally::~LevelTally() {
    levels_.OnLevelLoaded.Remove<&LevelTally::Loaded>(this);
    levels_.OnLevelCompleted.Remove<&LevelTally::Won>(this);
    levels_.OnLevelNotPassed.Remove<&LevelTally::Lost>(this);
    My::Characters::Enemy::SimpleEnemyHealth::OnDie.Remove<&LevelTally::Kill>(this);
    for (auto* m : mergers_)
        m->OnMerge.listeners.Remove<&LevelTally::Merge>(this);
}

double LevelTally::Now() const {
    return world_.time().unscaledTime;
}

// Null without a current level or a gate part in it. The part found first need not be the one that
// counts, so it is asked for the counting gate.
My::Characters::Enemy::GateHealth* LevelTally::Gate() const {
    Level* level = levels_.CurrentLevel().Get();
    if (!level) return nullptr;
    auto* part = level->entity().GetComponentInChildren<My::Characters::Enemy::GateHealth>();
    return part ? part->CountingGate() : nullptr;
}

// Starts over without closing the old record: a level replaced while still playing leaves none,
// and heroes still in flight are forgotten.
void LevelTally::Loaded() {
    current_ = LevelRecord{};
    current_.index = Statistics::CurrentLevelNumber();
    if (Level* level = levels_.CurrentLevel().Get())
        if (auto* theme = level->entity().GetComponentInChildren<ChangeSettingsOnStart>(true))
            current_.theme = ThemeName(theme->levelName);
    // Health is read at the load, before the level's fighting, and so serves as the full value in
    // "gate 40/100".
    if (auto* gate = Gate()) current_.gateMax = gate->_health;
    arena_ = {};
    if (Level* level = levels_.CurrentLevel().Get()) arena_ = LevelArena::Of(level->entity());
    flights_.clear();
    started_ = Now();
    playing_ = true;
}

void LevelTally::Won() {
    Finish("won", Gate());
}

// The gate fell; the second chance refilled it.
void LevelTally::Lost() {
    Finish("lost", nullptr);
}

void LevelTally::Kill() {
    if (playing_) ++current_.kills;
}

void LevelTally::Merge() {
    if (playing_) ++current_.merges;
}

void LevelTally::TimeOut() {
    Finish("timeout", Gate());
}

// The first outcome stands. A level lost and then won after a second chance stays "lost", because
// playing_ is false until the next load. The record keeps the outcome pointer, so pass a string
// literal.
void LevelTally::Finish(const char* outcome, My::Characters::Enemy::GateHealth* gate) {
    if (!playing_) return;
    playing_ = false;
    current_.outcome = outcome;
    current_.seconds = playedSeconds();
    current_.gate = gate ? gate->health() : 0.0f;
    // Copied as it is now: a hero that crosses later stays launched but not in the arena.
    records_.push_back(current_);
}

void LevelTally::Launched(My::Characters::Hero::SingleSuperhero* hero) {
    if (!playing_ || !hero) return;
    ++current_.launched;
    flights_.push_back({engine::Ref<My::Characters::Hero::SingleSuperhero>(*hero), Now()});
}

void LevelTally::WatchLaunches() {
    // A gun that was ready and is not any more has launched its hero; the claiming routine
    // names each hero it launches.
    using My::Gameplay::Gun::GunClaimActiveHeroes;
    using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
    if (!gun_) {
        gun_ = world_.FindObjectOfType<SimpleShootBehaviour>();
        // A gun just found counts as not ready, so finding it with CanShoot false is not taken for
        // a shot. Ready on one look and not on the next is one shot.
        gunReady_ = false;
    }
    if (SimpleShootBehaviour* gun = gun_.Get()) {
        if (gunReady_ && !gun->CanShoot) {
            // Counted even when no hero is known or no level is playing, cases that Launched
            // skips; shots and launched can therefore differ.
            ++shots_;
            Launched(gun->hero.Get());
        }
        gunReady_ = gun->CanShoot;
    }
    if (!claim_) {
        claim_ = world_.FindObjectOfType<GunClaimActiveHeroes>();
        lastClaimed_ = {};
    }
    // Only a change of hero counts, so one that stays named over many frames is counted once. A
    // change to no hero is remembered, and Launched ignores it.
    if (GunClaimActiveHeroes* claim = claim_.Get(); claim && claim->hero != lastClaimed_) {
        lastClaimed_ = claim->hero;
        Launched(claim->hero.Get());
    }
    for (size_t i = 0; i < flights_.size();) {
        const Flight& f = flights_[i];
        const bool crossed = f.hero && arena_.InArena(f.hero->transform().position());
        if (crossed) ++current_.inArena;
        // The last flight fills the freed slot, so i stays put to look at it next: with A, B, C
        // and A done, C moves to slot 0 and is checked at once. A hero already in the arena has
        // been counted above, even if its time is up.
        if (crossed || !f.hero || Now() - f.launchedAt > kCrossWithin) {
            flights_[i] = flights_.back();
            flights_.pop_back();
        } else {
            ++i;
        }
    }
}

void LevelTally::AfterFrame(std::FILE* out) {
    WatchLaunches();
    // printed_ is the index of the next record to print, so each is printed once, numbered from 1.
    for (; printed_ < records_.size(); ++printed_)
        Print(out, static_cast<int>(printed_) + 1, records_[printed_]);
}

void LevelTally::PrintSummary(std::FILE* out, const char* label, uint64_t seed) const {
    int won = 0, lost = 0, timeouts = 0, kills = 0, merges = 0, launched = 0, inArena = 0;
    double seconds = 0;
    for (const LevelRecord& r : records_) {
        // These words must match the ones passed to Finish. A level still running has no record
        // and is missing from the sums, though its shots are in shots_.
        const std::string o = r.outcome;
        won += o == "won";
        lost += o == "lost";
        timeouts += o == "timeout";
        kills += r.kills;
        merges += r.merges;
        seconds += r.seconds;
        launched += r.launched;
        inArena += r.inArena;
    }
    std::fprintf(out,
                 "%s: %d levels, %d won, %d lost, %d timeout; %d kills, %d merges, %d shots, "
                 "arena %d/%d, %.1f s played, seed %llu\n",
                 label, static_cast<int>(records_.size()), won, lost, timeouts, kills, merges,
                 shots_, inArena, launched, seconds, static_cast<unsigned long long>(seed));
    std::fprintf(out, "hash: %s\n",
                 engine::FormatStateHash(engine::HashWorldState(world_)).c_str());
}

} // namespace app
