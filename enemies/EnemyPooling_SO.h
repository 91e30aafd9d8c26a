// The pool of one kind of enemy: enemies are made from its templates before play, handed out at
// spawn points and taken back when their death sequence ends (through the die channel) or the
// level restarts. Only the pool that made an enemy takes it back, even when several pools share
// one die channel or one set of enemies on the field.
#pragma once

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/AnEnemyDieEvent.h"
#include "engine/core/Asset.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefQueue.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GlobalEvent.h"

#include <cstdint>
#include <vector>

namespace engine {
class Material;
}

namespace My::Scriptables::Pooling {

class EnemyPooling_SO : public engine::Asset {
    HG_REFLECTED(EnemyPooling_SO);

public:
    using Enemy = Characters::Enemy::Enemy;
    static constexpr int32_t kGrowth = 5;

    // `quantity` enemies of every template, in template order, created under `parent` (kept
    // for later growth) and queued inactive.
    void Spawn(int32_t quantity, engine::Entity* parent);
    // The oldest idle enemy, active at `pos` and listed on the field; the pool grows first when
    // one or no enemy is idle.
    Enemy& PutOff(const engine::Vec3& pos, const engine::Quat& rot);
    // Recolouring is not implemented: the enemy is placed, then ChangeMaterial throws.
    Enemy& PutOff(const engine::Vec3& pos, const engine::Quat& rot, engine::Material* material);
    void PutIn(Enemy& sentEnemy);
    // Takes back every enemy of this pool that is on the field.
    void PutInAll();
    void Clear();
    // What a spawner empties when it goes: only the enemies it holds, idle or on the field.
    // Another level's spawner may have filled the pool in the same frame; those stay.
    void Clear(const engine::Entity& filler);

    size_t idleCount() const { return enemies.size(); }
    const std::vector<engine::TemplateRef>& templates() const { return enemyTemplates; }
    const Enemy* idleAt(size_t i) const { return enemies[i].Get(); }
    Container::ActiveEnemiesContainer_SO& container() const { return *activeEnemiesContainer; }

    void OnLoaded() override;

private:
    Enemy& Take(const engine::Vec3& pos, const engine::Quat& rot);
    void OnEnemyDied(Enemy& enemy);

    engine::RefQueue<Enemy> enemies;
    std::vector<engine::TemplateRef> enemyTemplates;
    engine::Ref<Event::AnEnemyDieEvent> enemyDieEvent;
    engine::Ref<Event::GlobalEvent> onRestart;
    engine::Ref<Container::ActiveEnemiesContainer_SO> activeEnemiesContainer;
    engine::Ref<engine::Entity> parent;
    std::vector<engine::Ref<Enemy>> scratch_;
};

} // namespace My::Scriptables::Pooling
