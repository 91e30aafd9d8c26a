#include "app/AutoplayRunner.h"

#include "app/AutoplayBot.h"
#include "enemies/GateHealth.h"
#include "enemies/SimpleEnemyHealth.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "flow/ChangeSettingsOnStart.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "framework/Statistics.h"
#include "heroes/SuperHeroMerger.h"

#include <string>
#include <vector>

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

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
};

// Listens to the game while the bot plays: level starts and outcomes, deaths and merges.
class LevelTally {
public:
    LevelTally(engine::World& world, LevelManager& levels) : world_(world), levels_(levels) {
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
    ~LevelTally() {
        levels_.OnLevelLoaded.Remove<&LevelTally::Loaded>(this);
        levels_.OnLevelCompleted.Remove<&LevelTally::Won>(this);
        levels_.OnLevelNotPassed.Remove<&LevelTally::Lost>(this);
        My::Characters::Enemy::SimpleEnemyHealth::OnDie.Remove<&LevelTally::Kill>(this);
        for (auto* m : mergers_)
            m->OnMerge.listeners.Remove<&LevelTally::Merge>(this);
    }

    bool playing() const { return playing_; }
    double playedSeconds() const { return Now() - started_; }
    const std::vector<LevelRecord>& records() const { return records_; }
    // Ends the running level as neither won nor lost.
    void TimeOut() { Finish("timeout", Gate()); }

private:
    double Now() const { return world_.time().unscaledTime; }

    My::Characters::Enemy::GateHealth* Gate() const {
        Level* level = levels_.CurrentLevel().Get();
        if (!level) return nullptr;
        auto* part = level->entity().GetComponentInChildren<My::Characters::Enemy::GateHealth>();
        return part ? part->CountingGate() : nullptr;
    }

    void Loaded() {
        current_ = LevelRecord{};
        current_.index = Statistics::CurrentLevelNumber();
        if (Level* level = levels_.CurrentLevel().Get())
            if (auto* theme = level->entity().GetComponentInChildren<ChangeSettingsOnStart>(true))
                current_.theme = ThemeName(theme->levelName);
        if (auto* gate = Gate()) current_.gateMax = gate->_health;
        started_ = Now();
        playing_ = true;
    }
    void Won() { Finish("won", Gate()); }
    void Lost() { Finish("lost", nullptr); } // the gate fell; the second chance refilled it
    void Kill() {
        if (playing_) ++current_.kills;
    }
    void Merge() {
        if (playing_) ++current_.merges;
    }
    void Finish(const char* outcome, My::Characters::Enemy::GateHealth* gate) {
        if (!playing_) return;
        playing_ = false;
        current_.outcome = outcome;
        current_.seconds = playedSeconds();
        current_.gate = gate ? gate->health() : 0.0f;
        records_.push_back(current_);
    }

    engine::World& world_;
    LevelManager& levels_;
    std::vector<My::Scriptables::Managers::SuperHeroMerger*> mergers_;
    std::vector<LevelRecord> records_;
    LevelRecord current_;
    double started_ = 0;
    bool playing_ = false;
};

void Print(std::FILE* out, int n, const LevelRecord& r) {
    std::fprintf(
        out, "level %d: index %d, theme %s, %s, %.1f s, kills %d, merges %d, gate %.0f/%.0f\n", n,
        r.index, r.theme.c_str(), r.outcome, r.seconds, r.kills, r.merges, r.gate, r.gateMax);
}

} // namespace

int PlayLevels(engine::World& world, const Options& options, std::FILE* out) {
    LevelManager* levels = world.FindObjectOfType<LevelManager>();
    if (!levels || !levels->CurrentLevel()) {
        std::fprintf(stderr, "herogate: the game scene has no level to play\n");
        return 1;
    }
    AutoplayBot bot(world, options.seed);
    LevelTally tally(world, *levels);
    // Enough for every level to reach its cap, plus the windows and advertisements between.
    const double budget = world.time().unscaledTime + options.levels * (kAutoplayLevelCap + 60.0);
    size_t printed = 0;
    while (static_cast<int>(tally.records().size()) < options.levels) {
        if (world.time().unscaledTime > budget) {
            std::fprintf(stderr, "herogate: autoplay stalled between levels\n");
            return 1;
        }
        if (tally.playing() && tally.playedSeconds() > kAutoplayLevelCap) {
            tally.TimeOut();
            bot.RestartLevel();
        } else {
            bot.Update();
        }
        world.Frame(kFrame);
        for (; printed < tally.records().size(); ++printed)
            Print(out, static_cast<int>(printed) + 1, tally.records()[printed]);
    }
    int won = 0, lost = 0, timeouts = 0, kills = 0, merges = 0;
    double seconds = 0;
    for (const LevelRecord& r : tally.records()) {
        const std::string o = r.outcome;
        won += o == "won";
        lost += o == "lost";
        timeouts += o == "timeout";
        kills += r.kills;
        merges += r.merges;
        seconds += r.seconds;
    }
    std::fprintf(out,
                 "autoplay: %d levels, %d won, %d lost, %d timeout; %d kills, %d merges, %d shots, "
                 "%.1f s played, seed %llu\n",
                 options.levels, won, lost, timeouts, kills, merges, bot.shots(), seconds,
                 static_cast<unsigned long long>(options.seed));
    return 0;
}

} // namespace app
