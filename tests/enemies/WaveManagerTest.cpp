/*
 * Spawns small levels from JSON text and checks how the wave manager starts, hands over, wins and
 * loses. Waves writes the manager and its waves as a fragment, SpawnLevel puts it into an arena
 * and hooks the win counter, and Run lets time pass. The waves put their start and end calls into
 * one shared journal, so a test reads the order of events across waves from a single list. Unless
 * a level binds it, a test calls init itself, and the first wave starts about two seconds later.
 */
#include "tests/enemies/EnemiesFixture.h"

#include "enemies/EnemyWavesManager.h"
#include "enemies/IEnemyWave.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/CostomLevelManager.h"
#include "flow/Level.h"
#include "framework/GlobalEvent.h"
#include "ui/waves/WaveUI.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace waves_test {

// A wave that writes what it is asked to do; Win moves on as a random-quantity wave does.
class RecordingWave : public My::Gameplay::Waves::IEnemyWave {
public:
    // Static because the level creates the waves from JSON and a test holds no instance
    // beforehand. It outlives each test, so SetUp has to empty it.
    static std::vector<std::string> journal;

    void OnStart() override { journal.push_back(entityName() + " start"); }
    // Logs on every call, even when the entity is already inactive, so a double end shows up as
    // two entries.
    void OnEnd() override {
        journal.push_back(entityName() + " end");
        entity().SetActive(false);
    }
    // Passes no wave along, so the manager moves on from its own current wave, whichever wave was
    // asked to win.
    void Win() override { enemyWaves->GoToNext(); }
};

std::vector<std::string> RecordingWave::journal;

} // namespace waves_test

HG_COMPONENT(waves_test::RecordingWave) {
    t.Base<My::Gameplay::Waves::IEnemyWave>();
}

using namespace enemies_test;
using My::Gameplay::Waves::EnemyWavesManager;
using testing::ElementsAre;
using waves_test::RecordingWave;

namespace {

// Returns text with a leading comma, to be appended after other children. Counts {5, 3} give waves
// W1 and W2 with ids w1 and w2 and enemiesCount 5 and 3; an empty vector gives an empty list and
// no children. managerFields lands right behind the last manager field, so it must bring its own
// leading comma.
std::string Waves(const std::string& managerFields, const std::vector<int>& counts) {
    std::string ids, children;
    for (size_t i = 0; i < counts.size(); ++i) {
        ids += fmt::format("{}\"#w{}\"", i ? ", " : "", i + 1);
        children += fmt::format(R"({}{{ "name": "W{}", "components": [ {{ "type": "RecordingWave",
            "id": "w{}", "enemiesCount": {}, "enemyWaves": "#manager" }} ] }})",
                                i ? ", " : "", i + 1, i + 1, counts[i]);
    }
    // Doubled braces are literal ones to fmt; the three single pairs take ids, managerFields and
    // children in that order.
    return fmt::format(R"(, {{ "name": "Waves", "components": [ {{ "type": "EnemyWavesManager",
        "id": "manager", "costomLevelManager": "#front", "enemyWaves": [{}],
        "activeEnemiesContainer": "@ActiveEnemies", "onLoose": "@OnLose"{} }} ],
        "children": [ {} ] }})",
                       ids, managerFields, children);
}

class WaveManagerTest : public EnemiesTest {
protected:
    void SetUp() override {
        engine::RegisterType<RecordingWave>();
        RecordingWave::journal.clear();
    }

    // The default maximum of 12 is the sum of the usual counts 5, 3 and 4. Wins are counted only
    // for an arena spawned through here.
    EnemyWavesManager& SpawnLevel(const std::vector<int>& counts,
                                  const std::string& managerFields = R"(, "maxEnemies": 12)") {
        SpawnArena(Waves(managerFields, counts));
        Get<Level>("Arena").OnLevelCompleted.Add([this] { ++wins; });
        return Manager();
    }
    // Looks the manager up by name on each call, so it also works after a test has replaced the
    // arena.
    EnemyWavesManager& Manager() { return Get<EnemyWavesManager>("Waves"); }
    RecordingWave& Wave(int n) { return Get<RecordingWave>(fmt::format("W{}", n)); }
    engine::Slider& Bar() { return Get<engine::Slider>("Bar"); }
    std::vector<std::string>& Journal() { return RecordingWave::journal; }

    int wins = 0;
};

TEST_F(WaveManagerTest, InitShowsGetReadyAndStartsTheFirstWaveAfterItsDelay) {
    EnemyWavesManager& manager = SpawnLevel({5, 3, 4});
    manager.init();
    EXPECT_EQ(Get<engine::Text>("Wave Text").text, "Get Ready!");
    EXPECT_EQ(manager.currentEnemyWaves.Get(), &Wave(1));
    Run(1.9);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Find("Wave Text").transform().localScale().x, 1.0f) << "up for two seconds";
    // 1.9 + 0.15 = 2.05 seconds, just past the two-second delay.
    Run(0.15);
    EXPECT_THAT(Journal(), ElementsAre("W1 start"));
    Run(0.3);
    EXPECT_EQ(Find("Wave Text").transform().localScale().x, 0.0f);
}

TEST_F(WaveManagerTest, EachWaveHandsOverAtOnceAndTheLastOneWinsTheLevel) {
    EnemyWavesManager& manager = SpawnLevel({5, 3, 4});
    int winChannel = 0;
    Asset<My::Scriptables::Event::GlobalEvent>("OnWin").AddListener([&] { ++winChannel; });
    // Must be set before the last wave wins, since the channel is expected to fire along with the
    // level's own event.
    Get<CostomLevelManager>("Front").OnWIn = &Asset<My::Scriptables::Event::GlobalEvent>("OnWin");
    manager.init();
    Run(2.1);
    Wave(1).Win();
    // No time runs between Win and this check, so the end and the next start both happen inside
    // the call, in that order.
    EXPECT_THAT(Journal(), ElementsAre("W1 start", "W1 end", "W2 start"));
    EXPECT_FALSE(Find("W1").activeSelf());
    Wave(2).Win();
    EXPECT_EQ(wins, 0);
    Wave(3).Win();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(winChannel, 1);
    EXPECT_THAT(Journal(), ElementsAre("W1 start", "W1 end", "W2 start", "W2 end", "W3 start"))
        << "the last wave is not ended";
    EXPECT_TRUE(Find("W3").activeSelf());
}

TEST_F(WaveManagerTest, OneWaveOnlyWinsThroughGoToNext) {
    EnemyWavesManager& manager = SpawnLevel({2});
    manager.init();
    Run(2.1);
    Wave(1).Win();
    EXPECT_EQ(wins, 1);
}

TEST_F(WaveManagerTest, FirstLevelSetsTheBarUpTwiceAndEndsTheWaveTwiceOnALoss) {
    // firstLoad is static and spawning a level clears it, so the rest only makes sense if it is
    // still set here.
    ASSERT_TRUE(My::UI::WaveUI::firstLoad);
    EnemyWavesManager& manager = SpawnLevel({5, 3, 4});
    EXPECT_FALSE(My::UI::WaveUI::firstLoad);
    EXPECT_EQ(Bar().maxValue(), 12.0f);
    EXPECT_EQ(Bar().value(), 0.0f);
    manager.init();
    Run(2.5);
    My::UI::WaveUI::instance->SetProgressValue(3);
    EXPECT_EQ(Bar().value(), 3.0f);
    // 2.5 + 1.6 = 4.1 seconds, so the value 3 set in between is lost to the second pass.
    Run(1.6);
    EXPECT_EQ(Bar().value(), 0.0f) << "the second pass, four seconds in, resets the bar";

    Asset<My::Scriptables::Event::GlobalEvent>("OnLose").Invoke();
    EXPECT_THAT(Journal(), ElementsAre("W1 start", "W1 end", "W1 end"));

    // A later level of the same run sets the bar up once and listens once.
    world().Destroy(*arena);
    Step(1, kFrame);
    // Cleared after the step, so that nothing logged while the old arena goes away counts for the
    // new one.
    Journal().clear();
    arena = headless.Spawn("Arena Two", ArenaJson(Waves(R"(, "maxEnemies": 7)", {7})));
    Step(1, kFrame);
    EXPECT_EQ(Bar().maxValue(), 7.0f);
    Manager().init();
    Run(2.1);
    Asset<My::Scriptables::Event::GlobalEvent>("OnLose").Invoke();
    EXPECT_THAT(Journal(), ElementsAre("W1 start", "W1 end"));
}

// Without init there is no current wave, and the loss must pass without an end call or a logged
// error.
TEST_F(WaveManagerTest, LossBeforePlayBeganEndsNothing) {
    SpawnLevel({1});
    Asset<My::Scriptables::Event::GlobalEvent>("OnLose").Invoke();
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WaveManagerTest, ZeroEnemiesGivesABarOfMaximumZero) {
    SpawnLevel({0}, R"(, "maxEnemies": 0)");
    EXPECT_EQ(Bar().maxValue(), 0.0f);
}

TEST_F(WaveManagerTest, EmptyListCannotStart) {
    EnemyWavesManager& manager = SpawnLevel({});
    EXPECT_THROW(manager.init(), engine::IndexOutOfRangeError);
    // The failed init leaves no current wave, which is why GoToNext then fails on a null reference
    // and not on an index.
    EXPECT_FALSE(manager.currentEnemyWaves);
    EXPECT_THROW(manager.GoToNext(), engine::NullReferenceError);
    RecordingWave stray;
    EXPECT_THROW(manager.IsLast(stray), engine::InvalidOperationError);
}

TEST_F(WaveManagerTest, PositionsAndTheOtherGoToNext) {
    EnemyWavesManager& manager = SpawnLevel({5, 3, 4});
    EXPECT_EQ(manager.GetNumberOfWaves(), 3);
    EXPECT_EQ(manager.GetIndexOf(Wave(1)), 1);
    EXPECT_EQ(manager.GetIndexOf(Wave(3)), 3);
    RecordingWave stray;
    // Positions count from 1, which leaves 0 free to mean a wave that is not in the list.
    EXPECT_EQ(manager.GetIndexOf(stray), 0);
    EXPECT_FALSE(manager.IsLast(Wave(2)));
    EXPECT_TRUE(manager.IsLast(Wave(3)));

    manager.init();
    // No time has run since init, so W1's own start is still pending and only W2 appears in the
    // journal.
    manager.GoToNext(Wave(1));
    EXPECT_THAT(Journal(), ElementsAre("W2 start")) << "W1 is neither ended nor replaced";
    EXPECT_EQ(manager.currentEnemyWaves.Get(), &Wave(1));
    EXPECT_THROW(manager.GoToNext(Wave(3)), engine::IndexOutOfRangeError);
}

TEST_F(WaveManagerTest, SwitchedOffBeforeItsDelayTheFirstWaveNeverStarts) {
    EnemyWavesManager& manager = SpawnLevel({1, 1});
    manager.init();
    Run(1.0);
    Find("Waves").SetActive(false);
    EXPECT_EQ(manager.GetNumberOfWaves(), 0) << "disabling empties the list";
    Run(2.0);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(WaveManagerTest, InitBoundToTheLevelsStartRunsWhenTheLevelComesUp) {
    // The second entity is a sibling of Waves and calls init by its name in text, so renaming the
    // method means changing this string too.
    SpawnArena(Waves(R"(, "maxEnemies": 2)", {2}) + R"(, { "name": "Start Play",
        "components": [ { "type": "OnEnableDo",
          "Do": [ { "target": "#manager", "method": "init" } ] } ] })");
    EXPECT_EQ(Manager().currentEnemyWaves.Get(), &Wave(1));
    Run(2.1);
    EXPECT_THAT(Journal(), ElementsAre("W1 start"));
}

} // namespace
