// Watches the game while it is played (by the bot, a replay or a player): level starts and
// outcomes, deaths, merges and launches, one record per level, and prints them.
#pragma once

#include "engine/core/Ref.h"
#include "heroes/LevelArena.h"

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
class World;
}
class LevelManager;
namespace My::Characters::Enemy {
class GateHealth;
}
namespace My::Scriptables::Managers {
class SuperHeroMerger;
}
namespace My::Gameplay::Gun::Bevaviour::Shoot {
class SimpleShootBehaviour;
}
namespace My::Gameplay::Gun {
class GunClaimActiveHeroes;
}
namespace My::Characters::Hero {
class SingleSuperhero;
}

namespace app {

// One played level as the summary line shows it.
struct LevelRecord {
    int index = 0;
    std::string theme = "-";
    const char* outcome = "";
    double seconds = 0;
    int kills = 0;
    int merges = 0;
    float gate = 0;
    float gateMax = 0;
    int launched = 0; // heroes launched by the gun and by the claiming
    int inArena = 0;  // of those, the ones that crossed the gate line in time
};

class LevelTally {
public:
    // The level manager's current level is taken as started now.
    LevelTally(engine::World& world, LevelManager& levels);
    ~LevelTally();
    LevelTally(const LevelTally&) = delete;
    LevelTally& operator=(const LevelTally&) = delete;

    bool playing() const { return playing_; }
    double playedSeconds() const { return Now() - started_; }
    const std::vector<LevelRecord>& records() const { return records_; }
    // Heroes launched from the gun.
    int shots() const { return shots_; }
    // Ends the running level as neither won nor lost.
    void TimeOut();
    // Call after each frame: counts the launches and prints the levels that ended.
    void AfterFrame(std::FILE* out);
    // "<label>: N levels, W won, ..." and the "hash: " line.
    void PrintSummary(std::FILE* out, const char* label, uint64_t seed) const;

private:
    double Now() const;
    My::Characters::Enemy::GateHealth* Gate() const;
    void Loaded();
    void Won();
    void Lost();
    void Kill();
    void Merge();
    void Finish(const char* outcome, My::Characters::Enemy::GateHealth* gate);
    void Launched(My::Characters::Hero::SingleSuperhero* hero);
    void WatchLaunches();

    // A launched hero until it crosses the gate line or its time is up.
    struct Flight {
        engine::Ref<My::Characters::Hero::SingleSuperhero> hero;
        double launchedAt = 0;
    };

    engine::World& world_;
    LevelManager& levels_;
    std::vector<My::Scriptables::Managers::SuperHeroMerger*> mergers_;
    std::vector<LevelRecord> records_;
    LevelRecord current_;
    double started_ = 0;
    bool playing_ = false;
    size_t printed_ = 0;
    engine::Ref<My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour> gun_;
    bool gunReady_ = false;
    int shots_ = 0;
    engine::Ref<My::Gameplay::Gun::GunClaimActiveHeroes> claim_;
    engine::Ref<My::Characters::Hero::SingleSuperhero> lastClaimed_;
    LevelArena arena_;
    std::vector<Flight> flights_;
};

} // namespace app
