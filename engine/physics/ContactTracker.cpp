/*
 * Turns the contact manifolds Bullet holds after a step into enter events, one for either side of
 * a newly touching pair. Collect sorts the touching pairs and compares them with the last step's,
 * which stops a lasting touch from being reported again. Queue copies what callbacks need out of
 * the manifolds, and Dispatch delivers it later, when game code may change the world.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Dispatch.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <climits>

namespace engine {

using namespace bridge;

namespace {
// The generation is part of the id, so a new collider in a reused slot counts as a new touch.
uint64_t IdOf(const Collider& c) {
    return (uint64_t(c.slot()) << 32) | c.generation();
}
} // namespace

ContactTracker::ContactTracker() {
    // Starting capacities, not limits; clear and swap keep the storage from step to step.
    current_.reserve(1024);
    keys_.reserve(1024);
    previous_.reserve(1024);
    events_.reserve(256);
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        int last0 = INT_MIN, last1 = INT_MIN;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet keeps points for shapes that are near but apart, and those beyond the offset
            // are no touch.
            if (pt.getDistance() > kContactOffset) continue;
            // Catches neighbouring repeats alone: child indices 1, 1, 2, 1 still give three pairs,
            // and the key check after the sort drops the last.
            if (pt.m_index0 == last0 && pt.m_index1 == last1)
                continue; // same colliders as the last point
            last0 = pt.m_index0;
            last1 = pt.m_index1;
            Collider* c0 = ColliderOf(*m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(*m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Pair pair;
            uint64_t id0 = IdOf(*c0), id1 = IdOf(*c1);
            // Ordering by id gives a pair the same key whichever body Bullet lists first; aIsBody0
            // remembers the sides for the normal.
            pair.aIsBody0 = id0 < id1;
            pair.first = std::min(id0, id1);
            pair.second = std::max(id0, id1);
            pair.a = pair.aIsBody0 ? c0 : c1;
            pair.b = pair.aIsBody0 ? c1 : c0;
            pair.manifold = m;
            pair.index0 = pt.m_index0;
            pair.index1 = pt.m_index1;
            current_.push_back(pair);
        }
    }
    // Brings duplicates together and puts the keys in the order the merge below relies on.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });

    // Pairs touching now that did not touch after the last step are new.
    keys_.clear();
    size_t j = 0;
    for (size_t i = 0; i < current_.size(); ++i) {
        const Pair& pair = current_[i];
        Key key{pair.first, pair.second};
        if (!keys_.empty() && keys_.back() == key) continue;
        keys_.push_back(key);
        // Both lists are sorted, so j never goes back. With previous (1,2), (3,4) and current
        // (1,2), (2,5), the first pair matches and is skipped, then j stops at (3,4) and (2,5) is
        // queued.
        while (j < previous_.size() && previous_[j] < key)
            ++j;
        if (j < previous_.size() && previous_[j] == key) continue;
        Queue(pair);
    }
    previous_.swap(keys_);
    // The pairs hold raw collider and manifold pointers, which must not be used after this step.
    current_.clear();
}

void ContactTracker::Queue(const Pair& pair) {
    Collider* sides[2] = {pair.a, pair.b};
    const bool trigger = pair.a->isTrigger() || pair.b->isTrigger();
    for (int s = 0; s < 2; ++s) {
        Collider& self = *sides[s];
        Collider& other = *sides[1 - s];
        Event& e = events_.emplace_back();
        e.self = self;
        e.other = other;
        e.trigger = trigger;
        Rigidbody* body = self.attachedRigidbody();
        // Set only when the body sits on another entity, or one entity would get the event twice.
        if (body && &body->entity() != &self.entity()) e.bodyEntity = body->entity();
        if (trigger) continue;

        Collision& c = e.collision;
        c.collider = other;
        c.rigidbody = other.attachedRigidbody();
        c.thisCollider = self;
        // Read now, as the bodies may change before delivery. If this side moves at (3, 0, 0)
        // toward a resting one, the result is (-3, 0, 0).
        c.relativeVelocity = other.ContactVelocity() - self.ContactVelocity();
        // Bullet's normal points from body 1 toward body 0; ours toward the receiving side.
        const bool selfIsBody0 = (s == 0) == pair.aIsBody0;
        const btPersistentManifold& m = *pair.manifold;
        // One manifold can hold points of several compound children, so the pair's indices are
        // matched again.
        for (int p = 0; p < m.getNumContacts() && c.contactCount < Collision::kMaxContacts; ++p) {
            const btManifoldPoint& pt = m.getContactPoint(p);
            if (pt.getDistance() > kContactOffset || pt.m_index0 != pair.index0 ||
                pt.m_index1 != pair.index1)
                continue;
            ContactPoint& cp = c.contacts[static_cast<size_t>(c.contactCount++)];
            cp.point = 0.5f * (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB()));
            Vec3 n = ToVec3(pt.m_normalWorldOnB);
            cp.normal = selfIsBody0 ? n : -n;
            cp.separation = pt.getDistance();
        }
    }
}

void ContactTracker::Dispatch() {
    // Callbacks may destroy or disable anything, or cause new events' objects to vanish:
    // every event checks its colliders again before it is delivered.
    for (size_t i = 0; i < events_.size(); ++i) {
        // A reference into events_: callbacks must not lead to Collect, which may grow the vector.
        const Event& e = events_[i];
        Collider* self = e.self.Get();
        // The receiver must be enabled, while the other collider need only exist.
        if (!self || !self->isActiveAndEnabled() || !e.other) continue;
        Ref<Entity> body = e.bodyEntity;
        Deliver(self->entity(), e);
        if (Entity* b = body.Get())
            if (b->activeInHierarchy()) Deliver(*b, e);
    }
    events_.clear();
}

void ContactTracker::Deliver(Entity& entity, const Event& e) {
    Ref<Entity> alive(entity);
    // Callbacks can add or remove components or destroy the entity, so the size is read afresh and
    // alive is tested before the entity is touched.
    for (size_t k = 0; alive && k < entity.components().size(); ++k) {
        Collider* other = e.other.Get();
        if (!other) return;
        Component* c = entity.components()[k].get();
        if (!c || !c->alive()) continue;
        if (e.trigger)
            Guarded([&] { c->OnTriggerEnter(*other); });
        else
            Guarded([&] { c->OnCollisionEnter(e.collision); });
    }
}

} // namespace engine
