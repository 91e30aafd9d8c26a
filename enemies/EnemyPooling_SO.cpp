/*
 * Cycles enemies between a queue of idle ones and the shared list of those on the field. Spawn
 * builds them and queues them through PutIn; Take pops one, activates and places it, and PutOff
 * then lists it as active. PutIn reverses this, reached from the die channel, the restart event or
 * Spawn itself. The home pool stamped on each enemy at creation decides which of the listening
 * pools reacts.
 */
#include "enemies/EnemyPooling_SO.h"

#include "enemies/Enemy.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"

using My::Scriptables::Pooling::EnemyPooling_SO;

HG_ASSET(My::Scriptables::Pooling::EnemyPooling_SO) {
    t.Field("enemyTemplates", &EnemyPooling_SO::enemyTemplates);
    t.Field("enemyDieEvent", &EnemyPooling_SO::enemyDieEvent);
    t.Field("onRestart", &EnemyPooling_SO::onRestart);
    t.Field("activeEnemiesContainer", &EnemyPooling_SO::activeEnemiesContainer);
}

namespace My::Scriptables::Pooling {

void EnemyPooling_SO::OnLoaded() {
    if (enemyDieEvent) enemyDieEvent->onEnemyDie.Add<&EnemyPooling_SO::OnEnemyDied>(this);
    if (onRestart) onRestart->AddListener<&EnemyPooling_SO::PutInAll>(this);
    scratch_.reserve(256);
}

void EnemyPooling_SO::Spawn(int32_t quantity, engine::Entity* sentParent) {
    engine::World& world = engine::World::Current();
    for (const engine::TemplateRef& tpl : enemyTemplates) {
        for (int32_t i = 0; i < quantity; ++i) {
            engine::Ref<engine::Entity> e =
                engine::TemplateInstantiator::Instantiate(world, tpl.get(), sentParent);
            auto* enemy = e->GetComponent<Enemy>();
            if (!enemy) {
                // The instance is destroyed before the throw, so a wrong template leaves no stray
                // entity behind.
                world.DestroyImmediate(*e);
                throw engine::InvalidOperationError("The template \"" + tpl.name() + "\" of " +
                                                    name() + " has no Enemy on its root");
            }
            // Stamped once, here; OnEnemyDied and PutInAll ignore an enemy whose stamp names
            // another pool.
            enemy->homePool_ = this;
            PutIn(*enemy);
        }
    }
    // Take passes this parent again when the pool has to grow.
    parent = sentParent;
}

EnemyPooling_SO::Enemy& EnemyPooling_SO::Take(const engine::Vec3& pos, const engine::Quat& rot) {
    // Growth is per template: with two templates and one idle enemy, 10 are added, and 10 of the
    // 11 stay idle after the pop.
    if (enemies.size() <= 1) Spawn(kGrowth, parent.Get());
    Enemy& enemy = *enemies.Pop();
    enemy.entity().SetActive(true);
    enemy.transform().SetPosition(pos);
    enemy.transform().SetRotation(rot);
    return enemy;
}

EnemyPooling_SO::Enemy& EnemyPooling_SO::PutOff(const engine::Vec3& pos, const engine::Quat& rot) {
    Enemy& enemy = Take(pos, rot);
    activeEnemiesContainer->Add(enemy);
    return enemy;
}

EnemyPooling_SO::Enemy& EnemyPooling_SO::PutOff(const engine::Vec3& pos, const engine::Quat& rot,
                                                engine::Material* material) {
    Enemy& enemy = Take(pos, rot);
    enemy.ChangeMaterial(material);
    activeEnemiesContainer->Add(enemy);
    return enemy;
}

// Also used on new enemies, which are not on the field yet. It does not check the home pool; its
// callers do.
void EnemyPooling_SO::PutIn(Enemy& sentEnemy) {
    // Enemy::SetPosition switches the agent on again and resets its path, so no old route survives
    // the stay in the pool.
    if (sentEnemy.agent) sentEnemy.agent->SetEnabled(false);
    // A null state only disables the current one, which ends its work before the entity is
    // deactivated.
    sentEnemy.ChangeState(nullptr);
    sentEnemy.entity().SetActive(false);
    activeEnemiesContainer->Remove(sentEnemy);
    enemies.Push(&sentEnemy);
}

void EnemyPooling_SO::OnEnemyDied(Enemy& enemy) {
    if (enemy.homePool() == this) PutIn(enemy);
}

void EnemyPooling_SO::PutInAll() {
    // A copy: PutIn takes each one out of the container's own list.
    scratch_.assign(activeEnemiesContainer->activeEnemies.begin(),
                    activeEnemiesContainer->activeEnemies.end());
    // Enemies of other pools stay on the field, and references to destroyed ones are skipped.
    for (const auto& ref : scratch_)
        if (Enemy* enemy = ref.Get(); enemy && enemy->homePool() == this) PutIn(*enemy);
    scratch_.clear();
}

void EnemyPooling_SO::Clear() {
    enemies.Clear();
    activeEnemiesContainer->Clear();
}

void EnemyPooling_SO::Clear(const engine::Entity& filler) {
    // Idle entries whose enemy is already destroyed go as well, so Take cannot pop them later.
    enemies.RemoveIf([&filler](const Enemy* e) { return !e || e->entity().IsChildOf(filler); });
    activeEnemiesContainer->RemoveUnder(filler);
}

} // namespace My::Scriptables::Pooling
