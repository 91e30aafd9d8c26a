#include "enemies/ActiveEnemiesContainer_SO.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyHealthBase.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

HG_ASSET(My::Scriptables::Container::ActiveEnemiesContainer_SO) {}

namespace My::Scriptables::Container {

void ActiveEnemiesContainer_SO::Add(Enemy& enemy) {
    activeEnemies.emplace_back(&enemy);
}

void ActiveEnemiesContainer_SO::Remove(Enemy& enemy) {
    auto it = std::find_if(activeEnemies.begin(), activeEnemies.end(),
                           [&](const engine::Ref<Enemy>& e) { return e == &enemy; });
    if (it != activeEnemies.end()) activeEnemies.erase(it);
}

void ActiveEnemiesContainer_SO::RemoveUnder(const engine::Entity& holder) {
    std::erase_if(activeEnemies, [&holder](const engine::Ref<Enemy>& ref) {
        const Enemy* e = ref.Get();
        return !e || e->entity().IsChildOf(holder);
    });
}

Characters::Enemy::Enemy* ActiveEnemiesContainer_SO::FindClosest(const engine::Vec3& pos,
                                                                 float minDistance) const {
    if (!(minDistance > 0)) return nullptr;
    if (seen_.size() < activeEnemies.size()) seen_.resize(activeEnemies.size());
    // Squared distances order the same way; the health is asked only of a closer candidate.
    float best = minDistance * minDistance;
    Enemy* closest = nullptr;
    for (size_t i = 0; i < activeEnemies.size(); ++i) {
        const engine::Ref<Enemy>& ref = activeEnemies[i];
        Enemy* enemy = ref.Get();
        if (!enemy) ref.Require(); // a destroyed enemy still listed: the null-reference error
        Seen& seen = seen_[i];
        if (seen.slot != ref.slot() || seen.generation != ref.generation() || !seen.transform) {
            seen.slot = ref.slot();
            seen.generation = ref.generation();
            seen.transform = &enemy->entity().transform();
            seen.stamp = seen.transform->changeStamp() - 1; // read below
        }
        if (seen.stamp != seen.transform->changeStamp()) {
            seen.stamp = seen.transform->changeStamp();
            seen.position = seen.transform->position();
        }
        const engine::Vec3 d = seen.position - pos;
        const float distance = glm::dot(d, d);
        if (distance < best && enemy->health->isAlive()) {
            best = distance;
            closest = enemy;
        }
    }
    return closest;
}

} // namespace My::Scriptables::Container
