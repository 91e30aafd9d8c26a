// The first level's three lessons, one after another: tap to shoot, shoot at heroes (ends at
// the next merge), kill an attacking enemy. Each lesson pops up its overlay, waits for its
// action, shrinks the overlay and only then opens the next; after the last one the tutorial
// completes the wave that started it. Whether the tutorial was seen is the wave's business.
#pragma once

#include "enemies/ITutorial.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/CallbackContext.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

namespace My::Scriptables {
class Input_SO;
}
namespace My::Scriptables::Pooling {
class EnemyPooling_SO;
}
namespace My::Scriptables::Event {
class AnEnemyDieEvent;
}
namespace My::Scriptables::Managers {
class SuperHeroMerger;
}
namespace My::Characters::Enemy {
class Enemy;
}
namespace My::Gameplay::Waves {
class EnemySpawnPoint;
}

namespace My::Tutorial {

class MainMechanichsTutorial : public engine::Component, public ITutorial {
    HG_REFLECTED(MainMechanichsTutorial);

public:
    using Step = void (MainMechanichsTutorial::*)();

    static constexpr float kHideOnCreate = 0.2f;
    static constexpr float kPopDuration = 0.5f;
    static constexpr std::string_view kTapToShoot = "Tap To Shoot";
    static constexpr std::string_view kShootAtHero = "Shoot At Hero";
    static constexpr std::string_view kAttacking = "Attacking";

    MainMechanichsTutorial() { steps.reserve(3); }

    engine::Ref<Gameplay::Waves::IEnemyWave> enemyWave() const override { return _enemyWave; }
    void SetEnemyWave(engine::Ref<Gameplay::Waves::IEnemyWave> wave) override { _enemyWave = wave; }
    void Init() override;
    void End() override {}

    void OnStepComplete();
    void TapToShoot();
    void TapToShootAtHero();
    void SpawnEnemy();
    void TapToShootComplete(const engine::CallbackContext& context);
    void TapToShootAtHeroComplete();
    void SpawnEnemyComplete(Characters::Enemy::Enemy& enemy);

    // The lesson now running (0-based), or -1 between lessons and outside the tutorial.
    int openLesson() const { return openLesson_; }

    std::vector<Step> steps;
    Step currentAction = nullptr;

protected:
    void OnCreate() override;

private:
    void Open(engine::Entity& holder, int lesson);
    template <class Then>
    void Close(engine::Entity& holder, Then then);
    void ConditionComplete();

    engine::Ref<Gameplay::Waves::IEnemyWave> _enemyWave;
    engine::Ref<Scriptables::Pooling::EnemyPooling_SO> enemyPooling;
    engine::Ref<engine::Entity> step1Holder;
    engine::Ref<engine::Text> tapToShoot;
    engine::Ref<Scriptables::Input_SO> inputs;
    engine::Ref<engine::Entity> step2Holder;
    engine::Ref<Scriptables::Managers::SuperHeroMerger> superHeroMerger;
    engine::Ref<engine::Entity> step3Holder;
    engine::Ref<Gameplay::Waves::EnemySpawnPoint> enemySpawnPoint;
    engine::Ref<Scriptables::Event::AnEnemyDieEvent> enemyDieEvent;
    int openLesson_ = -1;
};

} // namespace My::Tutorial
