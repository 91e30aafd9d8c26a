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

void ActiveEnemiesContainer_SO::Refresh(size_t i) const {
    const engine::Ref<Enemy>& ref = activeEnemies[i];
    Enemy* enemy = ref.Get();
    if (!enemy) ref.Require(); // a destroyed enemy still listed: the null-reference error
    engine::Transform& t = enemy->entity().transform();
    Look& look = look_[i];
    if (look.key != KeyOf(ref) || look.transform != &t) {
        look.key = KeyOf(ref);
        look.transform = &t;
        look.stamp = t.changeStamp() - 1; // read below
    }
    if (!t.watch()) t.SetWatch(moves_);
    who_[i] = t.watch() == moves_ ? KeyOf(ref) : 0;
    if (look.stamp != t.changeStamp()) {
        look.stamp = t.changeStamp();
        where_[i] = t.position();
    }
}

Characters::Enemy::Enemy* ActiveEnemiesContainer_SO::FindClosest(const engine::Vec3& pos,
                                                                 float minDistance) const {
    if (!(minDistance > 0)) return nullptr;
    const size_t n = activeEnemies.size();
    if (who_.size() < n) {
        who_.resize(n);
        where_.resize(n);
        look_.resize(n);
    }
    // Nothing watched moved or went since the last search: the positions read then still hold
    // for every entry that is the same enemy as then.
    const bool moved = *moves_ != movesSeen_;
    // Squared distances order the same way. The nearest of all, first: when it lives (nearly
    // always), it is the answer; else the search goes again asking each closer one's health.
    const float radius = minDistance * minDistance;
    float best = radius;
    size_t found = n;
    if (moved)
        for (size_t i = 0; i < n; ++i)
            Refresh(i);
    for (size_t i = 0; i < n; ++i) {
        if (who_[i] != KeyOf(activeEnemies[i])) Refresh(i);
        const engine::Vec3 d = where_[i] - pos;
        const float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            found = i;
        }
    }
    movesSeen_ = *moves_;
    if (found == n) return nullptr;
    if (activeEnemies[found]->health->isAlive()) return activeEnemies[found].Get();
    best = radius;
    const engine::Ref<Enemy>* closest = nullptr;
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec3 d = where_[i] - pos;
        const float distance = glm::dot(d, d);
        if (distance < best && activeEnemies[i]->health->isAlive()) {
            best = distance;
            closest = &activeEnemies[i];
        }
    }
    return closest ? closest->Get() : nullptr;
}

} // namespace My::Scriptables::Container
