/*
 * Plays each kind of enemy wave on an arena and checks when its enemies come, when it completes,
 * and whether that starts the next wave or wins the level. Helper functions assemble the waves as
 * JSON, SpawnLevel adds them to the arena under a manager, Start begins one wave and notes the
 * time, and Watch steps frames while recording when the field grows. Wins are recorded as times
 * too, so a missing, late or repeated win shows. Frames last exactly 1/64 s, which lets the
 * expected times be worked out to the frame.
 */
#include "tests/enemies/EnemiesFixture.h"

#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemyWaveCondition_Quantity_Random.h"
#include "enemies/EnemyWaveCondition_Quantity_Sequantial.h"
#include "enemies/EnemyWaveCondition_Timer.h"
#include "enemies/EnemyWaveMainMechanichTutorial.h"
#include "enemies/EnemyWavesManager.h"
#include "enemies/ITutorial.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "flow/Level.h"
#include "ui/windows/LosingWindow.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace waves_test {

// Stands in for the first-level tutorial: remembers what the wave asked of it.
class FakeTutorial : public engine::Component, public My::Tutorial::ITutorial {
public:
    engine::Ref<My::Gameplay::Waves::IEnemyWave> wave;
    // Counts the calls instead of setting a flag, so a second Init would show.
    int inits = 0;

    engine::Ref<My::Gameplay::Waves::IEnemyWave> enemyWave() const override { return wave; }
    void SetEnemyWave(engine::Ref<My::Gameplay::Waves::IEnemyWave> w) override { wave = w; }
    void Init() override { ++inits; }
    void End() override {}
};

} // namespace waves_test

// A level node gives only the type name; the fixture's constructor registers the type before any
// level's JSON can mention it.
HG_COMPONENT(waves_test::FakeTutorial) {}

using namespace enemies_test;
using My::Gameplay::Waves::EnemyWaveCondition_Quantity_Random;
using My::Gameplay::Waves::EnemyWaveCondition_Quantity_Sequantial;
using My::Gameplay::Waves::EnemyWaveCondition_Timer;
using My::Gameplay::Waves::EnemyWaveMainMechanichTutorial;
using My::Gameplay::Waves::EnemyWavesManager;
using My::Gameplay::Waves::IEnemyWave;
using testing::ElementsAre;

namespace {

// A manager holding the given waves (JSON nodes with ids w1, w2, ...) in that order.
std::string Level(const std::vector<std::string>& waves, int maxEnemies = 10) {
    std::string ids, children;
    // Wave i of the vector is listed as "#w" and i + 1, so two waves give "#w1", "#w2". The id
    // passed to a wave helper must match its place in the vector, or the manager's list refers to
    // the wrong node.
    for (size_t i = 0; i < waves.size(); ++i) {
        ids += fmt::format("{}\"#w{}\"", i ? ", " : "", i + 1);
        children += (i ? ", " : "") + waves[i];
    }
    // Doubled braces are how fmt writes a literal one. The text starts with a comma because it
    // follows the arena's own entities.
    return fmt::format(R"(, {{ "name": "Waves", "components": [ {{ "type": "EnemyWavesManager",
        "id": "manager", "costomLevelManager": "#front", "enemyWaves": [{}],
        "maxEnemies": {}, "activeEnemiesContainer": "@ActiveEnemies", "onLoose": "@OnLose" }} ],
        "children": [ {} ] }})",
                       ids, maxEnemies, children);
}

// `count` is the number of deaths that complete the wave and is independent of the quantities in
// `settings`, so a test can set the two apart. An empty `settings` gives a wave without entries.
std::string RandomWave(int id, int count, const std::string& settings, float delay = 1.5f) {
    return fmt::format(R"({{ "name": "Wave {}", "components": [ {{
        "type": "EnemyWaveCondition_Quantity_Random", "id": "w{}", "enemiesCount": {},
        "deleayBetweenSpawns": {}, "settings": [ {} ] }} ] }})",
                       id, id, count, delay, settings);
}

// `pools` is pasted in as the inside of a JSON list: several names need commas between them, and
// an empty string gives an entry without pools.
std::string Entry(int quantity, const std::string& pools = R"("@EnemyGrunts")") {
    return fmt::format(
        R"({{ "quantity": {}, "enemyPoolings": [ {} ], "spawnPointSource": "#source" }})", quantity,
        pools);
}

std::string SequentialEntry(int quantity) {
    // Unlike a random entry, this one names no pools.
    return fmt::format(R"({{ "quantity": {}, "spawnPointSource": "#source" }})", quantity);
}

// The enemiesCount of 3 does not hold the wave back: further down, a wave with a single entry of
// one enemy completes without a death.
std::string SequentialWave(int id, const std::string& entries, float delay = 5.0f) {
    return fmt::format(R"({{ "name": "Wave {}", "components": [ {{
        "type": "EnemyWaveCondition_Quantity_Sequantial", "id": "w{}", "enemiesCount": 3,
        "deleayBetweenSpawns": {}, "settings": [ {} ] }} ] }})",
                       id, id, delay, entries);
}

// Frames of 1/64 s add up exactly, so waits end on the frame they are due.
constexpr float kTick = 1.0f / 64;

class WaveKindsTest : public EnemiesTest {
protected:
    WaveKindsTest() {
        engine::RegisterType<waves_test::FakeTutorial>();
        frame = kTick;
    }

    void SpawnLevel(const std::vector<std::string>& waves, const std::string& extra = "") {
        // The extra entities follow the waves in the same list, so `extra` has to begin with a
        // comma as well.
        SpawnArena(Level(waves) + extra, "", 1e9f);
        // Written ::Level because the helper function above is also called Level and would be
        // found first inside this namespace.
        Get<::Level>("Arena").OnLevelCompleted.Add([this] { winTimes.push_back(Now()); });
    }
    EnemyWavesManager& Manager() { return Get<EnemyWavesManager>("Waves"); }
    template <class T>
    T& Wave(int n) {
        return Get<T>(fmt::format("Wave {}", n));
    }
    // Starts wave `n` now, as the manager does, and makes it the current one.
    void Start(IEnemyWave& wave) {
        // Made current before OnStart, so that a completion finds the manager already at this
        // wave.
        Manager().currentEnemyWaves = &wave;
        start = Now();
        wave.OnStart();
    }
    // Steps `seconds`, noting when the field grew, as times since `start`.
    void Watch(double seconds) {
        // Starts from the present length, so enemies already on the field are not taken for new
        // ones.
        int last = Field().Length();
        const double end = Now() + seconds;
        // The small margin keeps a rounding error in the clock from adding a frame at the end.
        while (Now() < end - 1e-9) {
            Step(1, kTick);
            // Adds one time per enemy, so two that arrive in the same frame give two equal
            // entries.
            for (int n = Field().Length(); last < n; ++last)
                spawns.push_back(Now() - start);
            // Follows the list down when enemies leave it; otherwise the next spawn would only
            // bring it back to the old length and go unrecorded.
            last = Field().Length();
        }
    }
    void KillAll() {
        // Damaging enemies while walking the list works because a killed enemy stays listed until
        // its death sequence is over.
        for (const auto& e : Field().activeEnemies)
            e->health->TakeDamage(1000);
    }
    std::vector<double> Since(const std::vector<double>& times) const {
        std::vector<double> out;
        for (double t : times)
            out.push_back(t - start);
        return out;
    }

    double start = 0;
    std::vector<double> spawns;
    std::vector<double> winTimes;
};

// Compares the number of entries first and then each pair. The tolerance of 0.004 s is about a
// quarter of a 1/64 s frame, so an event that comes one frame early or late fails.
MATCHER_P(Near, expected, "") {
    if (arg.size() != expected.size()) return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (std::abs(arg[i] - expected[i]) > 0.004) return false;
    return true;
}

// ---- random quantity
// -----------------------------------------------------------------------------

TEST_F(WaveKindsTest, RandomWaveSpawnsOnePerTickAndDropsTheSpentEntryATickLater) {
    SpawnLevel({RandomWave(1, 3, Entry(3))});
    auto& wave = Wave<EnemyWaveCondition_Quantity_Random>(1);
    Start(wave);
    // The first spawn adds up as 1/64 + 1.5 + 7/64 = 1.625 s, and each later one follows 1.5 s
    // after the one before.
    Watch(5.9);
    // A frame, then a tick of 1.5 s each; the enemy comes 0.1 s (7 frames) after the call.
    EXPECT_THAT(spawns, Near(std::vector<double>{1.625, 3.125, 4.625}));
    // The third tick, at about 4.5 s, brought the quantity to 0, but the entry is dropped only by
    // the tick after that, so at 5.9 s it is still there.
    EXPECT_EQ(wave.settings.size(), 1u);
    Watch(0.2);
    EXPECT_TRUE(wave.settings.empty()) << "removed at 6.0 s";
    EXPECT_TRUE(Find("Holder").activeSelf()) << "the wave bar shows";
}

TEST_F(WaveKindsTest, RandomWaveCompletesASecondAfterItsCountedDeathsAndTheFirstCompletionWins) {
    // An entry of quantity 0 brings no enemies, so the only deaths are those the test causes. The
    // second wave pauses for 10 s, too long to complete by itself while the test watches.
    SpawnLevel({RandomWave(1, 3, Entry(0)), SequentialWave(2, SequentialEntry(1), 10.0f)});
    auto& wave = Wave<EnemyWaveCondition_Quantity_Random>(1);
    Start(wave);
    for (int i = 0; i < 4; ++i)
        Grunts().PutOff(engine::Vec3(static_cast<float>(i), 0, 0), engine::IdentityQuat());
    // Indices stay valid across the kills: the last comes one second after the first, and a dead
    // enemy is listed for two.
    auto kill = [&](int i) {
        Field().activeEnemies[static_cast<size_t>(i)]->health->TakeDamage(999);
    };
    kill(0);
    kill(1);
    Run(0.5);
    kill(2); // the third: completion 1 s from now
    const double third = Now();
    Run(0.5);
    kill(3); // a fourth within that second starts a second completion
    // The count is not held at 0: four deaths against 3 give -1, and the bar likewise shows all 4.
    EXPECT_EQ(wave.enemiesCount, -1);
    EXPECT_EQ(Get<engine::Slider>("Bar").value(), 4.0f);
    auto& next = Wave<EnemyWaveCondition_Quantity_Sequantial>(2);
    StepUntil([&] { return Find("Wave 2").activeSelf() && !Find("Wave 1").activeSelf(); }, 2.0);
    EXPECT_NEAR(Now() - third, 1.0, 0.03);
    EXPECT_EQ(Manager().currentEnemyWaves.Get(), &next);
    // The fourth death would complete 1.5 s after the third. Had that completion survived the
    // change of wave, it would have ended wave 2, the last one, and recorded a win.
    Run(1.5);
    EXPECT_EQ(Manager().currentEnemyWaves.Get(), &next) << "the other completion was stopped";
    EXPECT_TRUE(winTimes.empty());
}

TEST_F(WaveKindsTest, RandomLastWaveReportsTheWinTwice) {
    SpawnLevel({RandomWave(1, 1, Entry(1), 0.5f)});
    Start(Wave<EnemyWaveCondition_Quantity_Random>(1));
    ASSERT_TRUE(StepUntil([&] { return Field().Length() == 1; }, 1.0));
    // The entry is used up by the tick at 0.5 s and dropped by the one at 1 s. It must be gone
    // before the kill, because the second win needs a wave with no entries left.
    Run(1.0); // the spent entry goes
    ASSERT_TRUE(Wave<EnemyWaveCondition_Quantity_Random>(1).settings.empty());
    const double killedAt = Now();
    KillAll();
    Run(3.0);
    // One win comes from the death count after its one-second wait, the other once the pool has
    // the enemy back and the field is empty. Listeners to OnLevelCompleted must therefore cope
    // with being called twice for one level.
    ASSERT_EQ(winTimes.size(), 2u);
    EXPECT_NEAR(winTimes[0] - killedAt, 1.0, 0.03);
    EXPECT_NEAR(winTimes[1] - killedAt, 2.0, 0.05) << "when the pool took the enemy back";
}

TEST_F(WaveKindsTest, RandomWaveSkipsItsTicksDuringTheSecondChance) {
    SpawnLevel({RandomWave(1, 5, Entry(2), 1.0f)});
    auto& wave = Wave<EnemyWaveCondition_Quantity_Random>(1);
    Start(wave);
    UI::LosingWindow::FakeLost = true;
    // The ticks at 1 s and 2 s fall into this stretch and are skipped, not saved up. The clock of
    // ticks runs on, so the next is at 3 s and its enemy comes at 1/64 + 3 + 7/64 = 3.125 s.
    Watch(2.5);
    EXPECT_TRUE(spawns.empty());
    EXPECT_EQ(wave.settings[0].quantity, 2) << "nothing consumed";
    UI::LosingWindow::FakeLost = false;
    Watch(2.0);
    EXPECT_THAT(spawns, Near(std::vector<double>{3.125, 4.125}));
}

TEST_F(WaveKindsTest, RandomWavePicksAmongItsEntriesAndPools) {
    // The brutes' pool appears only in the second entry, which has a quantity of 10, so at most 10
    // of the 20 can be brutes. A count strictly between 0 and 10 shows that both of that entry's
    // pools were drawn from.
    SpawnLevel({RandomWave(1, 20, Entry(10) + ", " + Entry(10, R"("@EnemyGrunts", "@EnemyBrutes")"),
                           0.1f)},
               R"(, { "name": "Brute Spawner", "components": [
                   { "type": "SpawnEnemiesOnAwake", "enemyPooling_SO": "@EnemyBrutes" } ] })");
    Start(Wave<EnemyWaveCondition_Quantity_Random>(1));
    Watch(3.0);
    ASSERT_EQ(Field().Length(), 20);
    int brutes = 0;
    for (const auto& e : Field().activeEnemies)
        brutes += e->entityName() == "Brute";
    EXPECT_GT(brutes, 0);
    EXPECT_LT(brutes, 10);
}

TEST_F(WaveKindsTest, RandomEntryWithoutPoolsStopsTheSpawningAfterCountingIt) {
    SpawnLevel({RandomWave(1, 3, Entry(3, ""), 0.5f)});
    auto& wave = Wave<EnemyWaveCondition_Quantity_Random>(1);
    Start(wave);
    Watch(3.0);
    EXPECT_TRUE(spawns.empty());
    // The quantity drops from 3 to 2 before the pool is picked, so the failed tick is still
    // counted. It stays at 2 with a single error after 3 s of half-second ticks, because the error
    // ends the spawning routine.
    EXPECT_EQ(wave.settings[0].quantity, 2);
    EXPECT_THAT(Errors(),
                ElementsAre("IndexOutOfRangeError: Wave 1: a settings entry has no pools"));
}

TEST_F(WaveKindsTest, RandomWaveWithNoEntriesCompletesUnheardAtTheFirstPhysicsStep) {
    SpawnLevel({RandomWave(1, 2, "")});
    auto& wave = Wave<EnemyWaveCondition_Quantity_Random>(1);
    // The wave has not been started yet. Its check finds no entries and no enemies, completes with
    // nobody listening, and switches itself off, so it cannot win later on.
    Run(0.1);
    EXPECT_FALSE(wave.enabled()) << "its check switched itself off";
    Start(wave);
    Run(2.0);
    EXPECT_TRUE(winTimes.empty());
    Grunts().PutOff(engine::Vec3(0), engine::IdentityQuat()).health->TakeDamage(999);
    Grunts().PutOff(engine::Vec3(0), engine::IdentityQuat()).health->TakeDamage(999);
    // The two deaths meet the count of 2, and the completion follows a second later. There is just
    // one win, unlike above, because the check that would give the second is already off.
    Run(1.1);
    EXPECT_EQ(winTimes.size(), 1u) << "the death count still completes it";
}

// ---- sequential
// ----------------------------------------------------------------------------------

TEST_F(WaveKindsTest, SequentialWaveSpawnsInOrderAndCompletesAfterTheLastPause) {
    SpawnLevel({SequentialWave(1, SequentialEntry(2) + ", " + SequentialEntry(1))});
    Start(Wave<EnemyWaveCondition_Quantity_Sequantial>(1));
    // The first enemy comes without a leading pause, at 1/64 + 7/64 = 0.125 s, and a 5 s pause
    // follows each of the three. The last pause ends at 15 s, and only then does the wave
    // complete.
    Watch(16.0);
    EXPECT_THAT(spawns, Near(std::vector<double>{0.125, 5.125, 10.125}));
    // As the level's last wave it wins the level, with all three still alive.
    EXPECT_THAT(Since(winTimes), Near(std::vector<double>{15.0 + kTick}));
    EXPECT_EQ(Field().Length(), 3);
    EXPECT_TRUE(Find("Wave 1").activeSelf()) << "a won last wave is not ended";
}

TEST_F(WaveKindsTest, SequentialWaveThatIsNotLastHandsOverWithoutAwaitingDeaths) {
    SpawnLevel(
        {SequentialWave(1, SequentialEntry(1), 2.0f), SequentialWave(2, SequentialEntry(1), 2.0f)});
    Start(Wave<EnemyWaveCondition_Quantity_Sequantial>(1));
    Watch(2.1);
    EXPECT_FALSE(Find("Wave 1").activeSelf());
    EXPECT_EQ(Manager().currentEnemyWaves.Get(), &Wave<EnemyWaveCondition_Quantity_Sequantial>(2));
    Watch(2.1);
    // `start` is still that of wave 1. Wave 2 begins with the frame that ends the 2 s pause, so
    // its enemy comes at 2 + 1/64 + 1/64 + 7/64 s, which is the 2.140625 given here.
    EXPECT_THAT(spawns, Near(std::vector<double>{0.125, 2.0 + 0.140625}));
    EXPECT_EQ(winTimes.size(), 1u);
}

// ---- timer
// ---------------------------------------------------------------------------------------

TEST_F(WaveKindsTest, TimerWaveCountsDownItsBarAndSpawnsAtItsPace) {
    SpawnLevel({R"({ "name": "Wave 1", "components": [ { "type": "EnemyWaveCondition_Timer",
        "id": "w1", "enemyWaves": "#manager", "timeProgression": "@TimeProgression", "durationInSeconds": 5,
        "deleayBetweenSpawns": 2, "spawnPointSource": "#source" } ] })"});
    // Two routines run side by side: one lowers the bar by 1 each second from 5, the other spawns
    // every 2 s, with a pause before the first enemy.
    auto& wave = Wave<EnemyWaveCondition_Timer>(1);
    auto& bar = Get<engine::Slider>("Time Bar");
    Start(wave);
    Step(1, kTick);
    EXPECT_TRUE(Find("Time Holder").activeSelf());
    EXPECT_EQ(bar.maxValue(), 5.0f);
    EXPECT_EQ(bar.value(), 5.0f);
    Watch(1.05);
    EXPECT_EQ(bar.value(), 4.0f);
    UI::LosingWindow::FakeLost = true; // the spawn at 2 s and the counts at 2 and 3 s are skipped
    Watch(2.0);
    EXPECT_EQ(bar.value(), 4.0f);
    UI::LosingWindow::FakeLost = false;
    // Runs to about 5.6 s. The counts at 4 s and 5 s take the bar from 4 to 2, and the spawn tick
    // at 4 s brings the first enemy, so the tick missed at 2 s is not made up.
    Watch(2.5);
    EXPECT_THAT(spawns, Near(std::vector<double>{4.125}));
    EXPECT_EQ(bar.value(), 2.0f);
    EXPECT_THAT(winTimes, testing::IsEmpty());
    Watch(2.0);
    EXPECT_THAT(spawns, Near(std::vector<double>{4.125, 6.125}));
    // The two skipped counts move the end from 5 s to 7 s: the bar reaches 0 with the fifth count
    // that was not skipped.
    EXPECT_THAT(Since(winTimes), Near(std::vector<double>{7.0 + kTick}));
    EXPECT_FALSE(Find("Time Holder").activeSelf()) << "the bar hides when it is won";
    EXPECT_EQ(bar.value(), 0.0f);
    // The next spawn tick would fall at 8 s, inside this stretch.
    Watch(3.0);
    EXPECT_EQ(spawns.size(), 2u) << "its routines stop with the win";
}

TEST_F(WaveKindsTest, TimerWaveCannotWinWhileTheSecondChanceWaits) {
    // With 100 s between spawns no enemy comes during the test, so only the countdown can bring a
    // win.
    SpawnLevel({R"({ "name": "Wave 1", "components": [ { "type": "EnemyWaveCondition_Timer",
        "id": "w1", "enemyWaves": "#manager", "timeProgression": "@TimeProgression", "durationInSeconds": 3,
        "deleayBetweenSpawns": 100, "spawnPointSource": "#source" } ] })"});
    auto& bar = Get<engine::Slider>("Time Bar");
    Start(Wave<EnemyWaveCondition_Timer>(1));
    Step(1, kTick);
    Watch(1.05);
    ASSERT_EQ(bar.value(), 2.0f);
    UI::LosingWindow::FakeLost = true;
    Watch(10.0);
    EXPECT_THAT(winTimes, testing::IsEmpty());
    EXPECT_EQ(bar.value(), 2.0f) << "the clock stands still with the field";
    UI::LosingWindow::FakeLost = false;
    const double resumed = Now();
    Watch(3.0);
    ASSERT_EQ(winTimes.size(), 1u);
    // Two counts are left and the ticks run on during the wait, so the first comes up to one
    // second after play resumes and the win exactly one second after it: more than 1 s and no more
    // than 2 s, plus a frame.
    EXPECT_GT(winTimes[0] - resumed, 1.0) << "the two seconds left are played out";
    EXPECT_LE(winTimes[0] - resumed, 2.0 + kTick);
}

// ---- tutorial
// ------------------------------------------------------------------------------------

std::string TutorialWave(bool withTutorial) {
    // Without a tutorial component the Tutorial node is still written, only empty, so the wave's
    // reference leads to an entity that has no tutorial on it.
    return std::string(R"({ "name": "Wave 1", "components": [ {
        "type": "EnemyWaveMainMechanichTutorial", "id": "w1", "enemyWaves": "#manager",
        "MainMechanichsTutorial": "#tutorial", "spawnPoint": "#spawnA",
        "enemyPooling": "@EnemyGrunts" } ] },
      { "name": "Tutorial", "id": "tutorial", "components": [ )") +
           (withTutorial ? R"({ "type": "FakeTutorial" })" : "") + " ] }";
}

TEST_F(WaveKindsTest, SeenTutorialSpawnsOneEnemyWhoseDeathWinsAtOnce) {
    // Marks the tutorial as seen before the wave starts, since OnStart chooses between running it
    // and spawning an enemy.
    engine::Prefs::Current().SetString("Tutorial", "Tutorial");
    SpawnLevel({TutorialWave(true)});
    Start(Wave<EnemyWaveMainMechanichTutorial>(1));
    Watch(1.0);
    // 7/64 s, one frame less than the first enemy of a sequential wave: this wave asks for its
    // enemy within OnStart itself.
    EXPECT_THAT(spawns, Near(std::vector<double>{0.109375}));
    EXPECT_EQ(Get<waves_test::FakeTutorial>("Tutorial").inits, 0);
    const double killedAt = Now();
    KillAll();
    // No frame is stepped after the kill, so the win has to come from within TakeDamage, without
    // the one-second wait of the random wave.
    EXPECT_THAT(winTimes, Near(std::vector<double>{killedAt}));
}

TEST_F(WaveKindsTest, UnseenTutorialRunsAndItsCompletionWinsAndIsStored) {
    SpawnLevel({TutorialWave(true)});
    auto& wave = Wave<EnemyWaveMainMechanichTutorial>(1);
    // The stored flag has to be unset at this point, or the wave would take the other path and
    // spawn an enemy.
    ASSERT_FALSE(EnemyWaveMainMechanichTutorial::HasShown());
    Start(wave);
    auto& tutorial = Get<waves_test::FakeTutorial>("Tutorial");
    EXPECT_EQ(tutorial.inits, 1);
    // The wave hands itself to the tutorial, which needs it to report when the player is done.
    EXPECT_EQ(tutorial.enemyWave().Get(), &wave);
    Watch(1.0);
    EXPECT_TRUE(spawns.empty());
    // Raised by hand in place of the tutorial, as the fake never completes anything. The win and
    // the stored flag both follow within this call.
    wave.OnConditionComplete.Invoke();
    EXPECT_EQ(winTimes.size(), 1u);
    EXPECT_EQ(engine::Prefs::Current().GetString("Tutorial"), "Tutorial");
    EXPECT_TRUE(EnemyWaveMainMechanichTutorial::HasShown());
}

TEST_F(WaveKindsTest, TutorialWaveWithoutATutorialBehavesAsSeen) {
    SpawnLevel({TutorialWave(false)});
    Start(Wave<EnemyWaveMainMechanichTutorial>(1));
    // Nothing marks the tutorial as seen here; the wave falls back to spawning its enemy, so the
    // level can still be won.
    Watch(0.5);
    EXPECT_EQ(spawns.size(), 1u);
}

TEST_F(WaveKindsTest, TutorialFlagCannotBeCleared) {
    // Even a call with false leaves the flag set, so code that wants the tutorial shown again
    // cannot use this setter.
    EnemyWaveMainMechanichTutorial::SetHasShown(false);
    EXPECT_TRUE(EnemyWaveMainMechanichTutorial::HasShown());
}

// ---- endings
// -------------------------------------------------------------------------------------

TEST_F(WaveKindsTest, LosingEndsTheRunningWaveAndItsSpawning) {
    SpawnLevel({RandomWave(1, 5, Entry(5), 0.5f)});
    // Lets the manager start its first wave by itself instead of using Start. `start` is not set,
    // which does no harm because only the number of spawns is compared.
    Manager().init();
    Watch(3.0);
    const size_t before = spawns.size();
    ASSERT_GT(before, 0u);
    Asset<My::Scriptables::Event::GlobalEvent>("OnLose").Invoke();
    // Checked before any frame passes, so the manager must end the wave within the event call.
    EXPECT_FALSE(Find("Wave 1").activeSelf());
    Watch(3.0);
    EXPECT_EQ(spawns.size(), before);
}

} // namespace
