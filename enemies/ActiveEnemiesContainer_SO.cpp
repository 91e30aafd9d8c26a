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

Characters::Enemy::Enemy* ActiveEnemiesContainer_SO::FindClosest(const engine::Vec3& pos,
                                                                 float minDistance) const {
    if (!(minDistance > 0)) return nullptr;
    if (seen_.size() < activeEnemies.size()) seen_.resize(activeEnemies.size());
    // Nothing watched moved or went since the last search: the positions read then still hold
    // for every entry that is the same enemy as then.
    const bool moved = *moves_ != movesSeen_;
    // Squared distances order the same way; the health is asked only of a closer candidate.
    float best = minDistance * minDistance;
    const engine::Ref<Enemy>* closest = nullptr;
    for (size_t i = 0; i < activeEnemies.size(); ++i) {
        const engine::Ref<Enemy>& ref = activeEnemies[i];
        Seen& seen = seen_[i];
        const bool same = seen.slot == ref.slot() && seen.generation == ref.generation();
        if (moved || !same || !seen.watched) {
            Enemy* enemy = ref.Get();
            if (!enemy) ref.Require(); // a destroyed enemy still listed: the null-reference error
            engine::Transform& t = enemy->entity().transform();
            if (!same || !seen.transform) {
                seen.slot = ref.slot();
                seen.generation = ref.generation();
                seen.transform = &t;
                seen.stamp = t.changeStamp() - 1; // read below
            }
            if (!t.watch()) t.SetWatch(moves_);
            seen.watched = t.watch() == moves_;
            if (seen.stamp != t.changeStamp()) {
                seen.stamp = t.changeStamp();
                seen.position = t.position();
            }
        }
        const engine::Vec3 d = seen.position - pos;
        const float distance = glm::dot(d, d);
        if (distance < best && ref->health->isAlive()) {
            best = distance;
            closest = &ref;
        }
    }
    movesSeen_ = *moves_;
    return closest ? closest->Get() : nullptr;
}

} // namespace My::Scriptables::Container
