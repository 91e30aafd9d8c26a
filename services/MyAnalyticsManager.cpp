#include "services/MyAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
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

engine::sdk::AnalyticsKit& Kit() {
    return engine::sdk::SdkBackends::Current().analytics();
}
engine::Prefs& Store() {
    return engine::Prefs::Current();
}

void ResetState() {
    MyAnalyticsManager::_instance.Reset();
    MyAnalyticsManager::OnLevelStart.Clear();
    MyAnalyticsManager::OnLevelStart.AddStatic(&Nothing);
    MyAnalyticsManager::OnLevelFinish.Clear();
    MyAnalyticsManager::OnLevelFinish.AddStatic(&Nothing);
    MyAnalyticsManager::_totalLevelStartCounter = 1;
    MyAnalyticsManager::_totalUniqueLevelsCount = 2147483647;
    MyAnalyticsManager::_levelIncrementalNumber = 0;
    MyAnalyticsManager::_levelCurrentName.clear();
    MyAnalyticsManager::_levelDifficulty.clear();
    MyAnalyticsManager::_levelRandomizer = true;
    MyAnalyticsManager::_levelPreviousNumber.clear();
    MyAnalyticsManager::_levelLoop = 0;
    MyAnalyticsManager::_levelRandom = false;
    MyAnalyticsManager::_isRestart = false;
    MyAnalyticsManager::_levelType.clear();
    MyAnalyticsManager::_sessionCounter = 0;
    MyAnalyticsManager::_isLevelStarted = false;
}

std::string LevelName() {
    return fmt::format("Level{}", MyAnalyticsManager::_levelIncrementalNumber);
}
std::string DurationName() {
    return fmt::format("Levels:Duration:{}", MyAnalyticsManager::_levelIncrementalNumber);
}
} // namespace

engine::Ref<MyAnalyticsManager> MyAnalyticsManager::_instance;
engine::Event<> MyAnalyticsManager::OnLevelStart;
engine::Event<> MyAnalyticsManager::OnLevelFinish;
int MyAnalyticsManager::_totalLevelStartCounter = 1;
int MyAnalyticsManager::_totalUniqueLevelsCount = 2147483647;
int MyAnalyticsManager::_levelIncrementalNumber = 0;
std::string MyAnalyticsManager::_levelCurrentName;
std::string MyAnalyticsManager::_levelDifficulty;
bool MyAnalyticsManager::_levelRandomizer = true;
std::string MyAnalyticsManager::_levelPreviousNumber;
int MyAnalyticsManager::_levelLoop = 0;
bool MyAnalyticsManager::_levelRandom = false;
bool MyAnalyticsManager::_isRestart = false;
std::string MyAnalyticsManager::_levelType;
int MyAnalyticsManager::_sessionCounter = 0;
bool MyAnalyticsManager::_isLevelStarted = false;

HG_STATIC_RESET(&ResetState);

void MyAnalyticsManager::OnCreate() {
    if (_instance) return;
    _instance = this;
    engine::Prefs& store = Store();
    _levelIncrementalNumber = store.GetInt(StoredKeys::AnalyticsLevelIncrementalNumber, 0);
    _totalLevelStartCounter = store.GetInt(StoredKeys::AnalyticsTotalLevelStartCounter, 0);
    _levelPreviousNumber = store.GetString(StoredKeys::AnalyticsLevelPreviousNumber, "");
    _sessionCounter = store.GetInt(StoredKeys::AnalyticsSessionCounter, 0) + 1;
    store.SetInt(StoredKeys::AnalyticsSessionCounter, _sessionCounter);
}

void MyAnalyticsManager::SetUniqueLevelsCount(int value) {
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
    _totalLevelStartCounter += 1;
    store.SetInt(StoredKeys::AnalyticsTotalLevelStartCounter, _totalLevelStartCounter);

    // A restart or reload of the same level keeps its analytics number.
    if (_levelPreviousNumber != _levelCurrentName) {
        _levelPreviousNumber = _levelCurrentName;
        store.SetString(StoredKeys::AnalyticsLevelPreviousNumber, _levelPreviousNumber);
        _levelIncrementalNumber += 1;
        store.SetInt(StoredKeys::AnalyticsLevelIncrementalNumber, _levelIncrementalNumber);
    }

    // An empty level list would divide by zero: count it as the first pass.
    _levelLoop =
        _totalUniqueLevelsCount > 0 ? _levelIncrementalNumber / _totalUniqueLevelsCount + 1 : 1;
    _levelRandom = _levelRandomizer && _levelIncrementalNumber > _totalUniqueLevelsCount;

    engine::Log::Info(
        fmt::format("Analytics - LevelStart: currentLevel: {} levelName: {} "
                    "totalLevelsPlayed: {} levelLoop: {} levelDiff: {} levelRandom: {}",
                    _levelIncrementalNumber, _levelCurrentName, _totalLevelStartCounter, _levelLoop,
                    _levelDifficulty, Bool(_levelRandom)));
    OnLevelStart.Invoke();
    Kit().ProgressionEvent(ProgressionStatus::Start,
                           fmt::format("Level {}", _levelIncrementalNumber));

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
    OnLevelFinish.Invoke();
    Kit().ProgressionEvent(ProgressionStatus::Complete, LevelName(), score);
    Kit().DesignEvent(DurationName(), LevelLengthTimer::Value);
    _isLevelStarted = false;
}

void MyAnalyticsManager::LevelFailed(int progress, int score) {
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
    _isRestart = true;
}

void MyAnalyticsManager::Tutorial(std::string_view currentStepName) {
    Kit().ProgressionEvent(ProgressionStatus::Start,
                           fmt::format("tutorial: step_name - {}", currentStepName));
}

void MyAnalyticsManager::AdsEvent(std::string_view name, std::string_view adType,
                                  std::string_view placement, std::string_view result,
                                  bool connection) {
    (void)result;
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
