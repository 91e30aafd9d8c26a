// The enemies on the field, in hand-out order. Waves ask it whether enemies remain; heroes ask
// it for the closest living enemy.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <vector>

namespace engine {
class Entity;
} // namespace engine

namespace My::Characters::Enemy {
class Enemy;
}

namespace My::Scriptables::Container {

class ActiveEnemiesContainer_SO : public engine::Asset {
public:
    using Enemy = Characters::Enemy::Enemy;

    ActiveEnemiesContainer_SO() : moves_(std::make_shared<uint32_t>(0)) {
        activeEnemies.reserve(256);
        who_.reserve(256);
        where_.reserve(256);
        look_.reserve(256);
    }

    std::vector<engine::Ref<Enemy>> activeEnemies;

    void Add(Enemy& enemy);
    // The first occurrence; the others keep their order.
    void Remove(Enemy& enemy);
    void Clear() { activeEnemies.clear(); }
    // Drops the enemies that live under `holder` (and any already gone), keeping the order.
    void RemoveUnder(const engine::Entity& holder);
    int Length() const { return static_cast<int>(activeEnemies.size()); }
    // The living enemy nearest to `pos` closer than `minDistance` (an exclusive radius); the
    // earlier in the list wins a tie. Null when there is none.
    Enemy* FindClosest(const engine::Vec3& pos, float minDistance) const;

private:
    // Each listed enemy's world position as last read, with its transform's change stamp: an
    // unmoved enemy costs a stamp compare instead of a walk to its matrix. An entry belongs to
    // the enemy whose handle (slot and generation) it records and is refilled when the list's
    // entry at its index differs, so the public list may be edited freely. What a search reads
    // of every entry (who, where) is kept apart from what it reads only to bring one up to date.
    // The handle an entry was filled for (slot and generation in one word); 0 while the enemy's
    // transform is not watched by moves_, so that it is looked at every time.
    static uint64_t KeyOf(const engine::Ref<Enemy>& ref) {
        return uint64_t{ref.slot()} | uint64_t{ref.generation()} << 32;
    }
    struct Look {
        uint64_t key = 0; // the enemy it was filled for
        uint32_t stamp = 0;
        const engine::Transform* transform = nullptr; // read only while the handle is alive
    };
    void Refresh(size_t i) const;

    mutable std::vector<uint64_t> who_;
    mutable std::vector<engine::Vec3> where_;
    mutable std::vector<Look> look_;
    // Bumped by the transforms of the enemies looked at (their moves and their destruction):
    // while it holds still, a search reads the positions it has without visiting any enemy.
    engine::Transform::Watch moves_;
    mutable uint32_t movesSeen_ = ~0u;
};

} // namespace My::Scriptables::Container
