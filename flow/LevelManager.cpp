/*
 * Keeps one level instance at a time and carries its outcome outwards. A load removes the old
 * instance, creates the new one and waits for it to announce itself; only then are the win and
 * loss handlers attached. A win advances and stores the level number before it is passed on, while
 * a loss leaves the number alone. Loading the next level is left to the caller, which finds the
 * number already updated.
 */
#include "flow/LevelManager.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "framework/Statistics.h"
#include "services/MyAnalyticsManager.h"

#include <fmt/format.h>

HG_COMPONENT(LevelManager) {
    t.Field("levelContainer", &LevelManager::levelContainer);
    t.Field("levelParent", &LevelManager::levelParent);
    t.Field("levelRandomizerAfterAllLevelsCompleted",
            &LevelManager::levelRandomizerAfterAllLevelsCompleted);
    t.Field("inputs", &LevelManager::inputs);
    t.Field("OnWIn", &LevelManager::OnWIn);
    t.Field("OnLose", &LevelManager::OnLose);
    // The cast picks the overload without arguments, since the bare name would be ambiguous.
    t.Method("LoadLevel", static_cast<void (LevelManager::*)()>(&LevelManager::LoadLevel));
}

using Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager;

void LevelManager::OnBeforeFirstFrame() {
    const int count = static_cast<int>(Levels().size());
    // IncreaseLevelNumber later draws from this picker, so it is given the list's length here.
    randomLevelNumber.Init(count);
    MyAnalyticsManager::SetUniqueLevelsCount(count);
    MyAnalyticsManager::SetLevelsRandomizer(levelRandomizerAfterAllLevelsCompleted);
}

void LevelManager::LoadLevel() {
    UnloadLevel(false);
    if (levelContainer->IsDebug()) {
        // Debug mode still takes over the stored number, so a win advances progress from it as
        // usual although each load gives the same level.
        currentLevelNumber_ = Statistics::CurrentLevelNumber();
        if (!levelContainer->DebugLevel())
            throw engine::InvalidOperationError(
                fmt::format("LevelContainer \"{}\" is in debug mode but has no debug level",
                            levelContainer->name()));
        Load(levelContainer->DebugLevel());
        return;
    }
    currentLevelNumber_ = StoredLevelNumberInRange();
    Load(Levels()[static_cast<size_t>(currentLevelNumber_)]);
}

void LevelManager::LoadLevel(int id) {
    UnloadLevel(false);
    const auto& levels = Levels();
    if (id < 0 || static_cast<size_t>(id) >= levels.size())
        throw engine::IndexOutOfRangeError(
            fmt::format("Level {} is not in LevelContainer \"{}\" ({} levels)", id,
                        levelContainer->name(), levels.size()));
    // currentLevelNumber_ is not touched, so a win in this level advances from that number and not
    // from id.
    Load(levels[static_cast<size_t>(id)]);
}

int LevelManager::StoredLevelNumberInRange() {
    const int stored = Statistics::CurrentLevelNumber();
    const int count = static_cast<int>(Levels().size());
    if (count == 0)
        throw engine::IndexOutOfRangeError(
            fmt::format("LevelContainer \"{}\" lists no levels", levelContainer->name()));
    if (stored >= 0 && stored < count) return stored;
    // The remainder of a negative number is negative or zero in C++, so count is added before a
    // second remainder. With 3 levels, a stored 7 gives 1, and a stored -1 gives -1, then 2.
    const int wrapped = ((stored % count) + count) % count;
    engine::Log::Warning(fmt::format(
        "LevelManager: stored level number {} is outside the {} levels of \"{}\"; loading {}",
        stored, count, levelContainer->name(), wrapped));
    Statistics::SetCurrentLevelNumber(wrapped);
    return wrapped;
}

void LevelManager::Load(const engine::TemplateRef& level) {
    engine::Entity& parent = *levelParent;
    engine::Ref<engine::Entity> instance =
        engine::TemplateInstantiator::Instantiate(world(), level.get(), &parent);
    Level* root = instance ? instance->GetComponent<Level>() : nullptr;
    if (!root) {
        // Destroyed at once, so a failed load leaves no stray instance under the parent.
        if (instance) world().DestroyImmediate(*instance);
        throw engine::InvalidOperationError(
            fmt::format("Level template \"{}\" has no Level component at its root", level.name()));
    }
    currentLevel_ = root;
    instance->transform().SetPosition(parent.transform().position());
    // The level raises this event from its own first-frame hook, so the handler has to be attached
    // right after instantiation, before that hook runs.
    root->OnLevelLoaded.Add<&LevelManager::LevelLoaded>(this);
}

void LevelManager::UnloadLevel(bool editor) {
    Level* level = currentLevel_.Get();
    if (!level) return;
    // With the deferred Destroy the old level still exists while the next one loads. Its win
    // handler comes off first, so a late win cannot advance the number again.
    level->OnLevelCompleted.Remove<&LevelManager::CurrentLevel_OnLevelCompleted>(this);
    if (editor)
        world().DestroyImmediate(level->entity());
    else
        world().Destroy(level->entity());
}

void LevelManager::LevelLoaded() {
    Level& level = *currentLevel_;
    // The load handler has done its work for this instance; the outcome handlers take its place.
    level.OnLevelLoaded.Remove<&LevelManager::LevelLoaded>(this);
    level.OnLevelCompleted.Add<&LevelManager::CurrentLevel_OnLevelCompleted>(this);
    level.OnLevelLosing.Add<&LevelManager::CurrentLevel_OnLevelLosing>(this);
    inputs->Disable();
    OnLevelLoaded.Invoke();
}

void LevelManager::CurrentLevel_OnLevelCompleted() {
    Level& level = *currentLevel_;
    // Both handlers come off before anything else, so a level reports a single outcome: a loss
    // still waiting out its delay when the win arrives is ignored.
    level.OnLevelCompleted.Remove<&LevelManager::CurrentLevel_OnLevelCompleted>(this);
    level.OnLevelLosing.Remove<&LevelManager::CurrentLevel_OnLevelLosing>(this);
    // Must precede the events below, so that listeners that read or load the stored number get the
    // next level.
    IncreaseLevelNumber();
    OnLevelCompleted.Invoke();
    if (OnWIn) OnWIn->Invoke();
    inputs->Disable();
}

void LevelManager::CurrentLevel_OnLevelLosing() {
    Level& level = *currentLevel_;
    level.OnLevelCompleted.Remove<&LevelManager::CurrentLevel_OnLevelCompleted>(this);
    level.OnLevelLosing.Remove<&LevelManager::CurrentLevel_OnLevelLosing>(this);
    // The level number stays as it is, so the next LoadLevel() brings the same number again.
    OnLevelNotPassed.Invoke();
    if (OnLose) OnLose->Invoke();
    inputs->Disable();
}

void LevelManager::IncreaseLevelNumber() {
    const int count = static_cast<int>(Levels().size());
    // Goes up by one with each win and does not wrap, unlike the level number.
    Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);
    if (Statistics::AllLevelsCompleted() && levelRandomizerAfterAllLevelsCompleted) {
        currentLevelNumber_ = randomLevelNumber.GetAvailable();
    } else if (currentLevelNumber_ > count - 2) {
        currentLevelNumber_ =
            levelRandomizerAfterAllLevelsCompleted ? randomLevelNumber.GetAvailable() : 0;
        Statistics::SetAllLevelsCompleted(true);
    } else {
        ++currentLevelNumber_;
    }
    Statistics::SetCurrentLevelNumber(currentLevelNumber_);
}
