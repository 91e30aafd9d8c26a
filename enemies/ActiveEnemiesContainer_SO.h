// The enemies on the field, in hand-out order. Waves ask it whether enemies remain; heroes ask
// it for the closest living enemy.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace My::Characters::Enemy {
class Enemy;
}

namespace My::Scriptables::Container {

class ActiveEnemiesContainer_SO : public engine::Asset {
public:
    using Enemy = Characters::Enemy::Enemy;

    ActiveEnemiesContainer_SO() { activeEnemies.reserve(256); }

    std::vector<engine::Ref<Enemy>> activeEnemies;

    void Add(Enemy& enemy);
    // The first occurrence; the others keep their order.
    void Remove(Enemy& enemy);
    void Clear() { activeEnemies.clear(); }
    int Length() const { return static_cast<int>(activeEnemies.size()); }
    // The living enemy nearest to `pos` closer than `minDistance` (an exclusive radius); the
    // earlier in the list wins a tie. Null when there is none.
    Enemy* FindClosest(const engine::Vec3& pos, float minDistance) const;
};

} // namespace My::Scriptables::Container
