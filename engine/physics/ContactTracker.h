// Internal to engine/physics: finds the collider pairs that touch after a step, keeps the set
// from the step before, and raises the enter callbacks for the pairs that are new. Events are
// gathered first and delivered afterwards, so callbacks may destroy, disable or spawn anything.
#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;

class ContactTracker {
public:
    // Manifold points farther apart than this do not count as touching.
    static constexpr float kContactOffset = 0.01f;

    ContactTracker();
    void Collect(btCollisionDispatcher& dispatcher);
    void Dispatch();
    size_t touchingPairs() const { return previous_.size(); }

private:
    struct Pair {
        uint64_t first = 0, second = 0; // collider ids, first < second
        Collider* a = nullptr;          // the collider with id `first`
        Collider* b = nullptr;
        const btPersistentManifold* manifold = nullptr;
        bool aIsBody0 = true;
        int index0 = -1, index1 = -1; // compound child indices on the manifold's bodies
    };
    struct Key {
        uint64_t first = 0, second = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Event {
        Ref<Collider> self;
        Ref<Collider> other;
        Ref<Entity> bodyEntity; // the self collider's body entity, if not its own entity
        bool trigger = false;
        Collision collision;
    };

    void Queue(const Pair& pair);
    static void Deliver(Entity& entity, const Event& event);

    std::vector<Pair> current_; // only during Collect
    std::vector<Key> keys_;
    std::vector<Key> previous_;
    std::vector<Event> events_;
};

} // namespace engine
