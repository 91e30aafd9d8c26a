/*
 * Keeps one shared counter that MyAnalyticsManager reads when it reports a level's duration. A
 * start event resets and restarts it, while a finish event only stops it, so the value is still
 * there for the report sent afterwards.
 */
#include "services/LevelLengthTimer.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "services/MyAnalyticsManager.h"

namespace Brackenfold::Scripts::MyAnalytics {

engine::Static<float> LevelLengthTimer::Value{0};

void LevelLengthTimer::OnEnable() {
    MyAnalyticsManager::OnLevelStart.Add<&LevelLengthTimer::LevelStarted>(this);
    MyAnalyticsManager::OnLevelFinish.Add<&LevelLengthTimer::LevelFinished>(this);
}

void LevelLengthTimer::OnDisable() {
    MyAnalyticsManager::OnLevelStart.Remove<&LevelLengthTimer::LevelStarted>(this);
    MyAnalyticsManager::OnLevelFinish.Remove<&LevelLengthTimer::LevelFinished>(this);
}

void LevelLengthTimer::LevelStarted() {
    // Ends a count left running by a level that never finished; otherwise two routines would add
    // to Value.
    StopAllRoutines();
    Value = 0;
    counting_ = StartRoutine(Count());
}

void LevelLengthTimer::LevelFinished() {
    StopAllRoutines();
}

engine::Routine LevelLengthTimer::Count() {
    for (;;) {
        co_await engine::WaitForSeconds(1);
        // Only completed waits count: 12.7 seconds give at most 12.
        Value += 1;
    }
}

} // namespace Brackenfold::Scripts::MyAnalytics

HG_COMPONENT(Brackenfold::Scripts::MyAnalytics::LevelLengthTimer) {}
