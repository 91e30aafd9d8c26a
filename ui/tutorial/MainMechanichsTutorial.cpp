/*
 * Runs the lessons as a chain of member-function pointers driven by game events. Each step opens
 * its overlay and subscribes to the event that ends it; the handler unsubscribes and calls Close,
 * whose tween callback moves the chain on. The first two lessons continue through OnStepComplete,
 * while the last goes to ConditionComplete, which signals the wave. SetEnemyWave must therefore
 * have supplied a wave before the last lesson ends.
 */
#include "ui/tutorial/MainMechanichsTutorial.h"

#include "enemies/AnEnemyDieEvent.h"
#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemySpawnPoint.h"
#include "enemies/IEnemyWave.h"
#include "engine/tween/Tweens.h"
#include "heroes/SuperHeroMerger.h"
#include "services/MyAnalyticsManager.h"
#include "ui/input/Input_SO.h"

#include <algorithm>

HG_COMPONENT(My::Tutorial::MainMechanichsTutorial) {
    using My::Tutorial::MainMechanichsTutorial;
    t.Field("enemyPooling", &MainMechanichsTutorial::enemyPooling);
    t.Field("step1Holder", &MainMechanichsTutorial::step1Holder);
    t.Field("tapToShoot", &MainMechanichsTutorial::tapToShoot);
    t.Field("inputs", &MainMechanichsTutorial::inputs);
    t.Field("step2Holder", &MainMechanichsTutorial::step2Holder);
    t.Field("superHeroMerger", &MainMechanichsTutorial::superHeroMerger);
    t.Field("step3Holder", &MainMechanichsTutorial::step3Holder);
    t.Field("enemySpawnPoint", &MainMechanichsTutorial::enemySpawnPoint);
    t.Field("enemyDieEvent", &MainMechanichsTutorial::enemyDieEvent);
    t.Method("Init", &MainMechanichsTutorial::Init);
}

namespace My::Tutorial {

namespace Tweens = engine::Tweens;
using Analytics = Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager;
using Self = MainMechanichsTutorial;

void MainMechanichsTutorial::OnCreate() {
    for (engine::Entity* holder : {step1Holder.Get(), step2Holder.Get(), step3Holder.Get()})
        if (holder) Tweens::Scale(holder->transform(), 0.0f, kHideOnCreate);
}

// Expects `steps` to be empty, since it appends the three lessons and starts the first at once.
void MainMechanichsTutorial::Init() {
    entity().SetActive(true);
    steps.push_back(&Self::TapToShoot);
    steps.push_back(&Self::TapToShootAtHero);
    steps.push_back(&Self::SpawnEnemy);
    currentAction = steps.front();
    (this->*currentAction)();
}

void MainMechanichsTutorial::OnStepComplete() {
    // The position is found by comparing method pointers, so each step may appear only once in the
    // list. From TapToShoot at index 0 the next is TapToShootAtHero at index 1; from SpawnEnemy at
    // index 2 there is no next and nothing happens.
    auto it = std::find(steps.begin(), steps.end(), currentAction);
    if (it == steps.end() || it + 1 == steps.end()) return;
    currentAction = *(it + 1);
    (this->*currentAction)();
}

void MainMechanichsTutorial::Open(engine::Entity& holder, int lesson) {
    holder.SetActive(true);
    Tweens::Scale(holder.transform(), 1.0f, kPopDuration);
    openLesson_ = lesson;
}

// `then` runs only when the 0.5 s shrink has finished, so two overlays are never open together in
// the chain. openLesson_ drops to -1 right away, before the overlay is gone.
template <class Then>
void MainMechanichsTutorial::Close(engine::Entity& holder, Then then) {
    openLesson_ = -1;
    // Held as a Ref because the holder may be destroyed during the tween; in that case only its
    // deactivation is skipped and `then` still runs.
    engine::Ref<engine::Entity> h(holder);
    Tweens::Scale(holder.transform(), 0.0f, kPopDuration)
        .OnComplete(engine::TweenCallback(
            [this, h, then] {
                if (h) h->SetActive(false);
                (this->*then)();
            },
            this));
}

void MainMechanichsTutorial::TapToShoot() {
    Open(*step1Holder, 0);
    inputs->inputs->Gameplay().Fire().cancelled.Add<&Self::TapToShootComplete>(this);
    Analytics::Tutorial(kTapToShoot);
}

void MainMechanichsTutorial::TapToShootComplete(const engine::CallbackContext& context) {
    (void)context;
    // Unsubscribing before the shrink matters: a second release within those 0.5 s would start
    // another Close, and its extra OnStepComplete would skip a lesson.
    inputs->inputs->Gameplay().Fire().cancelled.Remove<&Self::TapToShootComplete>(this);
    Close(*step1Holder, &Self::OnStepComplete);
}

void MainMechanichsTutorial::TapToShootAtHero() {
    Open(*step2Holder, 1);
    superHeroMerger->OnMerge.AddListener<&Self::TapToShootAtHeroComplete>(this);
    Analytics::Tutorial(kShootAtHero);
}

void MainMechanichsTutorial::TapToShootAtHeroComplete() {
    superHeroMerger->OnMerge.RemoveListener<&Self::TapToShootAtHeroComplete>(this);
    Close(*step2Holder, &Self::OnStepComplete);
}

void MainMechanichsTutorial::SpawnEnemy() {
    Open(*step3Holder, 2);
    StartRoutine(enemySpawnPoint->SpawnEnemyWithEffect(*enemyPooling));
    enemyDieEvent->onEnemyDie.Add<&Self::SpawnEnemyComplete>(this);
    Analytics::Tutorial(kAttacking);
}

// The enemy is ignored, so the first death reported through the event ends the lesson, whichever
// enemy it was.
void MainMechanichsTutorial::SpawnEnemyComplete(Characters::Enemy::Enemy& enemy) {
    (void)enemy;
    enemyDieEvent->onEnemyDie.Remove<&Self::SpawnEnemyComplete>(this);
    Close(*step3Holder, &Self::ConditionComplete);
}

void MainMechanichsTutorial::ConditionComplete() {
    _enemyWave->OnConditionComplete.Invoke();
}

} // namespace My::Tutorial
