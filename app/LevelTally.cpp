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
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SuperHeroMerger.h"

namespace app {

namespace {

const char* ThemeName(LevelName name) {
    switch (name) {
    case LevelName::School:
        return "School";
    case LevelName::Asgard:
        return "Asgard";
    case LevelName::City:
        return "City";
    }
    return "?";
}

void Print(std::FILE* out, int n, const LevelRecord& r) {
    std::fprintf(
        out, "level %d: index %d, theme %s, %s, %.1f s, kills %d, merges %d, gate %.0f/%.0f\n", n,
        r.index, r.theme.c_str(), r.outcome, r.seconds, r.kills, r.merges, r.gate, r.gateMax);
}

} // namespace

LevelTally::LevelTally(engine::World& world, LevelManager& levels)
    : world_(world), levels_(levels) {
    levels_.OnLevelLoaded.Add<&LevelTally::Loaded>(this);
    levels_.OnLevelCompleted.Add<&LevelTally::Won>(this);
    levels_.OnLevelNotPassed.Add<&LevelTally::Lost>(this);
    My::Characters::Enemy::SimpleEnemyHealth::OnDie.Add<&LevelTally::Kill>(this);
    world_.assets().FindAll(mergers_);
    for (auto* m : mergers_)
        m->OnMerge.listeners.Add<&LevelTally::Merge>(this);
    records_.reserve(64);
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

My::Characters::Enemy::GateHealth* LevelTally::Gate() const {
    Level* level = levels_.CurrentLevel().Get();
    if (!level) return nullptr;
    auto* part = level->entity().GetComponentInChildren<My::Characters::Enemy::GateHealth>();
    return part ? part->CountingGate() : nullptr;
}

void LevelTally::Loaded() {
    current_ = LevelRecord{};
    current_.index = Statistics::CurrentLevelNumber();
    if (Level* level = levels_.CurrentLevel().Get())
        if (auto* theme = level->entity().GetComponentInChildren<ChangeSettingsOnStart>(true))
            current_.theme = ThemeName(theme->levelName);
    if (auto* gate = Gate()) current_.gateMax = gate->_health;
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

void LevelTally::Finish(const char* outcome, My::Characters::Enemy::GateHealth* gate) {
    if (!playing_) return;
    playing_ = false;
    current_.outcome = outcome;
    current_.seconds = playedSeconds();
    current_.gate = gate ? gate->health() : 0.0f;
    records_.push_back(current_);
}

void LevelTally::AfterFrame(std::FILE* out) {
    // A gun that was ready and is not any more has launched its hero.
    using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
    if (!gun_) {
        gun_ = world_.FindObjectOfType<SimpleShootBehaviour>();
        gunReady_ = false;
    }
    if (const SimpleShootBehaviour* gun = gun_.Get()) {
        if (gunReady_ && !gun->CanShoot) ++shots_;
        gunReady_ = gun->CanShoot;
    }
    for (; printed_ < records_.size(); ++printed_)
        Print(out, static_cast<int>(printed_) + 1, records_[printed_]);
}

void LevelTally::PrintSummary(std::FILE* out, const char* label, uint64_t seed) const {
    int won = 0, lost = 0, timeouts = 0, kills = 0, merges = 0;
    double seconds = 0;
    for (const LevelRecord& r : records_) {
        const std::string o = r.outcome;
        won += o == "won";
        lost += o == "lost";
        timeouts += o == "timeout";
        kills += r.kills;
        merges += r.merges;
        seconds += r.seconds;
    }
    std::fprintf(out,
                 "%s: %d levels, %d won, %d lost, %d timeout; %d kills, %d merges, %d shots, "
                 "%.1f s played, seed %llu\n",
                 label, static_cast<int>(records_.size()), won, lost, timeouts, kills, merges,
                 shots_, seconds, static_cast<unsigned long long>(seed));
    std::fprintf(out, "hash: %s\n",
                 engine::FormatStateHash(engine::HashWorldState(world_)).c_str());
}

} // namespace app
