// The analytics facade: keeps the level counters in the stored preferences, writes one log
// line per report and forwards level starts, wins, failures and tutorial steps to the
// analytics kit as progression events, and level durations as design events. All report
// state is static; the first facade created registers itself and loads the stored counters,
// later ones stay inert. Read the fields; change them through the operations.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"

#include <string>
#include <string_view>

namespace Brackenfold::Scripts::MyAnalytics {

class MyAnalyticsManager : public engine::Component {
public:
    static engine::Static<engine::Ref<MyAnalyticsManager>> _instance;
    static engine::Static<engine::Event<>> OnLevelStart;
    static engine::Static<engine::Event<>> OnLevelFinish;
    static engine::Static<int> _totalLevelStartCounter;
    static engine::Static<int> _totalUniqueLevelsCount;
    static engine::Static<int> _levelIncrementalNumber;
    static engine::Static<std::string> _levelCurrentName;
    static engine::Static<std::string> _levelDifficulty;
    static engine::Static<bool> _levelRandomizer;
    static engine::Static<std::string> _levelPreviousNumber;
    static engine::Static<int> _levelLoop;
    static engine::Static<bool> _levelRandom;
    static engine::Static<bool> _isRestart;
    static engine::Static<std::string> _levelType;
    static engine::Static<int> _sessionCounter;
    static engine::Static<bool> _isLevelStarted;

    static void SetUniqueLevelsCount(int value);
    static void SetLevelsRandomizer(bool value);
    static void LevelStart(std::string_view levelRealName, std::string_view levelType,
                           std::string_view levelDiff);
    static void LevelWin(int score);
    static void LevelFailed(int progress, int score);
    static void LevelRestart();
    static void Tutorial(std::string_view currentStepName);
    static void AdsEvent(std::string_view name, std::string_view adType, std::string_view placement,
                         std::string_view result, bool connection);
    static void LevelUp(int newLevel);
    static void Log(std::string_view name, std::string_view param1);
    static void LogItemUpgrade(std::string_view itemName, std::string_view newLevel);
    static void SkinUnlockEvent(std::string_view skinName, std::string_view unlockType);

    // Hooks the advertisement facade calls; nothing is reported for them.
    static void TutorialStarted() {}
    static void TutorialNStarted() {}
    static void TutorialCompleted() {}
    static void InterstitialShow(std::string_view placement) { (void)placement; }
    static void InterstitialClosed(std::string_view placement) { (void)placement; }
    static void RewardedShow(std::string_view placement) { (void)placement; }
    static void RewardedClosed(std::string_view placement, bool gotReward) {
        (void)placement;
        (void)gotReward;
    }
    static void BannerShow() {}
    static void BannerClosed() {}

protected:
    void OnCreate() override;
};

} // namespace Brackenfold::Scripts::MyAnalytics
