/*
 * Numbers level starts, keeps the counters in the preferences and turns level results into log
 * lines and analytics kit events. OnCreate loads the stored counters, LevelStart advances them and
 * raises OnLevelStart, and LevelWin and LevelFailed raise OnLevelFinish before they report score
 * and duration. The level state is static and therefore shared by all callers. Some of the smaller
 * operations, such as those for advertisements and skins, write to the log only.
 */
#include "services/MyAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/SdkBackends.h"
#include "framework/StoredKeys.h"
#include "services/LevelLengthTimer.h"

#include <fmt/format.h>

namespace Brackenfold::Scripts::MyAnalytics {

using engine::sdk::ProgressionStatus;

namespace {
void Nothing() {}

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// Looked up on each call and not cached, so events go to the kit of whichever backends are
// current.
engine::sdk::AnalyticsKit& Kit() {
    return engine::sdk::SdkBackends::Current().analytics();
}
engine::Prefs& Store() {
    return engine::Prefs::Current();
}

// The facade's events start with one do-nothing listener.
void AddNothing(engine::Event<>& event) {
    event.AddStatic(&Nothing);
}

std::string LevelName() {
    return fmt::format("Level{}", MyAnalyticsManager::_levelIncrementalNumber);
}
// Level 7 gives Levels:Duration:7, so each analytics number has its own duration entry.
std::string DurationName() {
    return fmt::format("Levels:Duration:{}", MyAnalyticsManager::_levelIncrementalNumber);
}
} // namespace

engine::Static<engine::Ref<MyAnalyticsManager>> MyAnalyticsManager::_instance;
engine::Static<engine::Event<>> MyAnalyticsManager::OnLevelStart{&AddNothing};
engine::Static<engine::Event<>> MyAnalyticsManager::OnLevelFinish{&AddNothing};
engine::Static<int> MyAnalyticsManager::_totalLevelStartCounter{1};
// With this huge default the loop stays 1 and no ordinary level number counts as random until
// SetUniqueLevelsCount gives a real count.
engine::Static<int> MyAnalyticsManager::_totalUniqueLevelsCount{2147483647};
engine::Static<int> MyAnalyticsManager::_levelIncrementalNumber{0};
engine::Static<std::string> MyAnalyticsManager::_levelCurrentName;
engine::Static<std::string> MyAnalyticsManager::_levelDifficulty;
engine::Static<bool> MyAnalyticsManager::_levelRandomizer{true};
engine::Static<std::string> MyAnalyticsManager::_levelPreviousNumber;
engine::Static<int> MyAnalyticsManager::_levelLoop{0};
engine::Static<bool> MyAnalyticsManager::_levelRandom{false};
engine::Static<bool> MyAnalyticsManager::_isRestart{false};
engine::Static<std::string> MyAnalyticsManager::_levelType;
engine::Static<int> MyAnalyticsManager::_sessionCounter{0};
engine::Static<bool> MyAnalyticsManager::_isLevelStarted{false};

void MyAnalyticsManager::OnCreate() {
    // A second component must not load again, because that would count another session.
    if (_instance) return;
    _instance = this;
    engine::Prefs& store = Store();
    _levelIncrementalNumber = store.GetInt(StoredKeys::AnalyticsLevelIncrementalNumber, 0);
    // Replaces the initial 1: with nothing stored the counter becomes 0, and the first LevelStart
    // raises it to 1.
    _totalLevelStartCounter = store.GetInt(StoredKeys::AnalyticsTotalLevelStartCounter, 0);
    _levelPreviousNumber = store.GetString(StoredKeys::AnalyticsLevelPreviousNumber, "");
    // Adds this session to the stored ones: nothing stored gives 1, a stored 4 gives 5. The sum is
    // written back at once, so it does not depend on a level being started.
    _sessionCounter = store.GetInt(StoredKeys::AnalyticsSessionCounter, 0) + 1;
    store.SetInt(StoredKeys::AnalyticsSessionCounter, _sessionCounter);
}

void MyAnalyticsManager::SetUniqueLevelsCount(int value) {
    // Takes effect at the next LevelStart; the loop and random values already worked out stay as
    // they are.
    _totalUniqueLevelsCount = value;
}

void MyAnalyticsManager::SetLevelsRandomizer(bool value) {
    _levelRandomizer = value;
}

void MyAnalyticsManager::LevelStart(std::string_view levelRealName, std::string_view levelType,
                                    std::string_view levelDiff) {
    _isLevelStarted = true;
    _levelCurrentName = levelRealName;
    _levelDifficulty = levelDiff;
    _levelType = levelType;

    engine::Prefs& store = Store();
    // Counts each start, repeats included, unlike the level number below.
    _totalLevelStartCounter += 1;
    store.SetInt(StoredKeys::AnalyticsTotalLevelStartCounter, _totalLevelStartCounter);

    // A restart or reload of the same level keeps its analytics number.
    if (_levelPreviousNumber != _levelCurrentName) {
        // Despite its name this holds the name of the latest level. Only that one is compared, so
        // from zero the starts A, A, B, A are numbered 1, 1, 2, 3. Name and number are both
        // stored, so repeating the level after a new launch also keeps its number.
        _levelPreviousNumber = _levelCurrentName;
        store.SetString(StoredKeys::AnalyticsLevelPreviousNumber, _levelPreviousNumber);
        _levelIncrementalNumber += 1;
        store.SetInt(StoredKeys::AnalyticsLevelIncrementalNumber, _levelIncrementalNumber);
    }

    // An empty level list would divide by zero: count it as the first pass.
    _levelLoop =
        _totalUniqueLevelsCount > 0 ? _levelIncrementalNumber / _totalUniqueLevelsCount + 1 : 1;
    // With 10 unique levels and the randomizer on, number 23 gives loop 23 / 10 + 1 = 3 and counts
    // as random, while number 7 gives loop 1 and does not.
    _levelRandom = _levelRandomizer && _levelIncrementalNumber > _totalUniqueLevelsCount;

    engine::Log::Info(
        fmt::format("Analytics - LevelStart: currentLevel: {} levelName: {} "
                    "totalLevelsPlayed: {} levelLoop: {} levelDiff: {} levelRandom: {}",
                    _levelIncrementalNumber, _levelCurrentName, _totalLevelStartCounter, _levelLoop,
                    _levelDifficulty, Bool(_levelRandom)));
    // Raised before the kit is told of the start; an enabled LevelLengthTimer goes back to zero
    // here.
    OnLevelStart.Invoke();
    Kit().ProgressionEvent(ProgressionStatus::Start,
                           fmt::format("Level {}", _levelIncrementalNumber));

    // The restart mark ends with the start that follows it. The log line above was written
    // earlier, so it shows the random value from before this reset.
    if (_isRestart) {
        _isRestart = false;
        _levelRandom = false;
    }
}

void MyAnalyticsManager::LevelWin(int score) {
    if (_isLevelStarted)
        engine::Log::Info(fmt::format("Analytics - LevelWin: currentLevel: {} levelName: {} "
                                      "totalLevelsPlayed: {} score: {} time: {} progress: 100 "
                                      "levelDiff: {}",
                                      _levelIncrementalNumber, _levelCurrentName,
                                      _totalLevelStartCounter, score, LevelLengthTimer::Value,
                                      _levelDifficulty));
    // Raised before the duration is sent: the timer stops here but keeps its value, which the
    // design event below then reads.
    OnLevelFinish.Invoke();
    Kit().ProgressionEvent(ProgressionStatus::Complete, LevelName(), score);
    Kit().DesignEvent(DurationName(), LevelLengthTimer::Value);
    _isLevelStarted = false;
}

void MyAnalyticsManager::LevelFailed(int progress, int score) {
    // LevelRestart has to be called before this for the result to read restart. The mark is left
    // set, since the next LevelStart still needs it.
    const char* result = _isRestart ? "restart" : "lose";
    engine::Log::Info(fmt::format(
        "Analytics - LevelFailed: currentLevel: {} levelName: {} "
        "totalLevelsPlayed: {} levelDiff: {} levelLoop: {} levelRandom: {} "
        "score: {} time: {} progress: {}Result: {}",
        _levelIncrementalNumber, _levelCurrentName, _totalLevelStartCounter, _levelDifficulty,
        _levelLoop, Bool(_levelRandom), score, LevelLengthTimer::Value, progress, result));
    OnLevelFinish.Invoke();
    Kit().ProgressionEvent(ProgressionStatus::Fail, LevelName(), score);
    Kit().DesignEvent(DurationName(), LevelLengthTimer::Value);
    _isLevelStarted = false;
}

void MyAnalyticsManager::LevelRestart() {
    // Sends and stores nothing by itself; it changes what the next LevelFailed logs and what the
    // next LevelStart does with the random flag.
    _isRestart = true;
}

void MyAnalyticsManager::Tutorial(std::string_view currentStepName) {
    // Each tutorial step is reported as a start event of its own, and the level counters and flags
    // stay untouched.
    Kit().ProgressionEvent(ProgressionStatus::Start,
                           fmt::format("tutorial: step_name - {}", currentStepName));
}

void MyAnalyticsManager::AdsEvent(std::string_view name, std::string_view adType,
                                  std::string_view placement, std::string_view result,
                                  bool connection) {
    (void)result;
    // The advertisement facade's AdLog ends here: the event is written to the log and is not sent
    // to the kit.
    engine::Log::Info(
        fmt::format("Ads Event: {} {} {} {}", name, adType, placement, Bool(connection)));
}

void MyAnalyticsManager::LevelUp(int newLevel) {
    engine::Log::Info(fmt::format("Analytics - LevelUp: {}", newLevel));
}

void MyAnalyticsManager::Log(std::string_view name, std::string_view param1) {
    engine::Log::Info(fmt::format("Analytics - Log: {}", name));
    Kit().ProgressionEvent(ProgressionStatus::Undefined, fmt::format("param1 {}", param1));
}

void MyAnalyticsManager::LogItemUpgrade(std::string_view itemName, std::string_view newLevel) {
    (void)itemName;
    (void)newLevel;
    engine::Log::Info("Analytics - Log: LogItemUpgrade");
}

void MyAnalyticsManager::SkinUnlockEvent(std::string_view skinName, std::string_view unlockType) {
    engine::Log::Info(fmt::format("SkinUnlockEvent: {} {}", skinName, unlockType));
}

} // namespace Brackenfold::Scripts::MyAnalytics

HG_COMPONENT(Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager) {}
