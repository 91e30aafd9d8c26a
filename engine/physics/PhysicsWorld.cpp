/*
 * Keeps Bullet's objects in line with the enabled colliders and bodies, steps them and casts rays
 * through them. Joining is put off: adding a component fills a queue, and Flush later gives each
 * collider its role, then brings bodies in with their mass settled, while leaving takes effect at
 * once. Steps and ray casts both go through Sync, which flushes the queues and then picks up
 * entities moved from code. The lists hold Refs that may have died, so loops test each one, and a
 * component stores its own index so that it can be removed without a search.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeStorage.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace bridge;

// Which pairs of objects Bullet examines at all: at least one side must move; two solid
// sides need a dynamic one (kinematic and static solids have nothing to tell each other);
// the parts of one body never meet, nor do two bodies of one collision group.
struct PhysicsWorld::PairFilter : public btOverlapFilterCallback {
    // Works from the tags on each object: user index holds the kind flags, index 2 the owner's
    // slot and index 3 the collision group. An owner or group of 0 matches nothing. Bullet asks
    // when two bounds start to overlap and then keeps the answer, so a changed tag needs a fresh
    // join.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int owner = a->getUserIndex2();
        if (owner != 0 && owner == b->getUserIndex2()) return false;
        int group = a->getUserIndex3();
        if (group > 0 && group == b->getUserIndex3()) return false;
        int fa = a->getUserIndex(), fb = b->getUserIndex();
        constexpr int moving = kDynamic | kKinematic;
        // Comes before the trigger test, so a trigger that does not move is not paired with a
        // solid that does not move either. Two kinematic solids get past this line and are turned
        // away by the last one.
        if (!(fa & moving) && !(fb & moving)) return false;
        if ((fa | fb) & kTrigger) return true;
        return ((fa | fb) & kDynamic) != 0;
    }
};

namespace {

// The nearest hit that passes the layer mask and the trigger choice.
struct QueryCallback : public btCollisionWorld::RayResultCallback {
    QueryCallback(uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // exact on round shapes
    }

    // Rejects whole objects early. Layers have to wait for addSingleResult, because the colliders
    // that share one body can sit on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers_ || !(o->getUserIndex() & kTrigger);
    }

    // Bullet goes on searching up to the fraction returned here. Returning the old closest
    // fraction ignores this hit and lets things behind it be found; returning the hit's own
    // fraction shortens the search to it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet puts the index of the child shape in m_triangleIndex. A body that
        // uses its one shape directly comes without shape info, hence -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(*r.m_collisionObject, child);
        if (!c || (c->isTrigger() && !triggers_)) return m_closestHitFraction;
        int layer = c->entity().layer();
        // The range test must come before the shift, since shifting a 32-bit value by a negative
        // count or by 32 and more is undefined.
        if (layer < 0 || layer > 31 || !(mask_ & (1u << layer))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    uint32_t mask_;
    bool triggers_;
};

// Clips the ray origin + t·dir, t in [t0, t1], to the box; false when it misses.
bool ClipToBox(const Vec3& origin, const Vec3& dir, const Vec3& lo, const Vec3& hi, float& t0,
               float& t1) {
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by nearly zero. It can be inside or
        // outside for its whole length, so the origin alone decides.
        if (std::abs(dir[i]) < 1e-12f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        // Distances at which the ray crosses the two faces of this axis. With origin 0, direction
        // 1, box 2 to 5 and a range of 0 to 10, a is 2 and b is 5, which narrows the range to 2 to
        // 5.
        float a = (lo[i] - origin[i]) / dir[i];
        float b = (hi[i] - origin[i]) / dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Removes an entry without shifting the rest: the last one takes its place and is told its new
// index. Removing index 1 of four moves entry 3 to slot 1. The order of the list changes, so a
// loop that removes must run backwards. An index of -1 means not listed and does nothing, and the
// removed owner ends with -1.
template <class T>
void SwapRemove(std::vector<Ref<T>>& list, int& index, int T::*member) {
    if (index < 0) return;
    size_t i = static_cast<size_t>(index);
    if (i + 1 != list.size()) {
        list[i] = list.back();
        if (T* moved = list[i].Get()) moved->*member = index;
    }
    list.pop_back();
    index = -1;
}

} // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // Comes before the first Bullet object made here, since memory taken from one allocator must
    // not be given back to another.
    InstallBulletAllocator();
    filter_ = std::make_unique<PairFilter>();
    // Contact manifolds and pair algorithms come from our allocator's lists, which grow with the
    // crowd, rather than from fixed pools of 4,096 that spill to the heap one at a time. (A pool
    // of none would never be made: Bullet's pool wants one element at least.)
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Sleeping and static objects keep their bounds; we refresh the ones we move.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    contacts_ = std::make_unique<ContactTracker>();
    bodies_.reserve(1024);
    colliders_.reserve(1024);
    standalone_.reserve(1024);
    queuedBodies_.reserve(256);
    queuedColliders_.reserve(256);
    dirtyBodies_.reserve(256);
    scratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now (scenes go before systems); let go of anything still joined.
    for (auto& ref : colliders_)
        if (Collider* c = ref.Get()) {
            Detach(*c);
            c->physics_ = nullptr;
            c->queued_ = false;
            c->index_ = -1;
        }
    for (auto& ref : bodies_)
        if (Rigidbody* b = ref.Get()) {
            if (b->inWorld_) RemoveObject(*b->body_);
            b->inWorld_ = false;
            // With physics_ null, a later OnDisable of the body does not call into this world.
            b->physics_ = nullptr;
            b->queued_ = false;
            b->index_ = -1;
        }
    // Runs from the end because Bullet fills the gap with its last object.
    for (int i = dynamics_->getNumCollisionObjects() - 1; i >= 0; --i)
        dynamics_->removeCollisionObject(dynamics_->getCollisionObjectArray()[i]);
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    // Bodies opt out of Bullet's world gravity, so the new value has to be handed to each of them
    // as well; ApplyGravity turns it into zero for those that do not use gravity.
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    for (auto& ref : bodies_)
        if (Rigidbody* b = ref.Get()) b->ApplyGravity(gravity);
}

size_t PhysicsWorld::objectCount() const {
    return static_cast<size_t>(dynamics_->getNumCollisionObjects());
}
size_t PhysicsWorld::touchingPairs() const {
    return contacts_->touchingPairs();
}

// ---- membership ---------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
    // The index is the size before the push. The body is not yet in Bullet: Flush puts it there
    // once its colliders are attached, so it does not spend a step with an empty shape.
    body.index_ = static_cast<int>(bodies_.size());
    bodies_.emplace_back(body);
    body.queued_ = true;
    queuedBodies_.emplace_back(body);
    body.ApplyGravity(gravity_);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.inWorld_) RemoveObject(*body.body_);
    body.inWorld_ = false;
    // Its colliders look for another body (or become static) at the next join.
    for (auto& ref : body.colliders_) {
        Collider* c = ref.Get();
        if (!c) continue;
        // A follower has a Bullet object of its own that must leave too; a part exists just as a
        // child of the body's shape.
        if (c->role_ == Collider::Role::Follower) RemoveObject(*c->object_);
        c->role_ = Collider::Role::None;
        c->body_.Reset();
        if (c->physics_ == this) Queue(*c);
    }
    body.colliders_.clear();
    // With the list already empty this leaves the compound without children, so it holds no
    // pointers to shapes that the colliders may replace or free.
    body.RebuildShape();
    SwapRemove(bodies_, body.index_, &Rigidbody::index_);
    body.physics_ = nullptr;
    // The entry in queuedBodies_ stays behind; the cleared flag makes Flush pass over it.
    body.queued_ = false;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    collider.index_ = static_cast<int>(colliders_.size());
    colliders_.emplace_back(collider);
    Queue(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Detach(collider);
    SwapRemove(colliders_, collider.index_, &Collider::index_);
    collider.queued_ = false;
    collider.physics_ = nullptr;
}

void PhysicsWorld::Queue(Collider& collider) {
    // The flag keeps a collider from being queued twice while it waits.
    if (collider.queued_) return;
    collider.queued_ = true;
    queuedColliders_.emplace_back(collider);
}

void PhysicsWorld::QueueDirty(Rigidbody& body) {
    if (body.dirty_) return;
    body.dirty_ = true;
    dirtyBodies_.emplace_back(body);
}

void PhysicsWorld::AddObject(btRigidBody& object) {
    dynamics_->addRigidBody(&object);
}
void PhysicsWorld::RemoveObject(btRigidBody& object) {
    dynamics_->removeRigidBody(&object);
}

void PhysicsWorld::CleanPairs(btCollisionObject& object) {
    // Drops the contact data cached for this object's pairs, which was built for its former shape.
    // The pairs themselves stay. An object outside the broadphase has no handle and nothing to
    // clear.
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
    // The search starts at the collider's own entity and goes up. A body that is not enabled in
    // this world is passed over, so the collider can belong to one further up.
    for (const Entity* e = &collider.entity(); e; e = e->parent())
        if (Rigidbody* body = e->GetComponent<Rigidbody>())
            if (body->physics_ == this) return body;
    return nullptr;
}

// ---- attaching colliders ------------------------------------------------------------------

void PhysicsWorld::Resolve(Collider& c) {
    c.queued_ = false;
    Rigidbody* target = FindBody(c);
    // Without a body the collider gets its own object. Under a body, a trigger also keeps its own
    // object and is carried along, while a solid becomes part of the body's shape.
    Collider::Role want = !target        ? Collider::Role::Standalone
                          : c.isTrigger_ ? Collider::Role::Follower
                                         : Collider::Role::Part;
    // Leaving an unchanged collider alone keeps the contacts that Bullet holds for it.
    if (c.role_ == want && c.body_.Get() == target && !c.shapeDirty_ && !c.ScaleChanged()) return;
    Detach(c);
    Attach(c, target);
}

void PhysicsWorld::Detach(Collider& c) {
    Rigidbody* body = c.body_.Get();
    switch (c.role_) {
    case Collider::Role::None:
        break;
    case Collider::Role::Part:
    case Collider::Role::Follower:
        if (c.role_ == Collider::Role::Follower) RemoveObject(*c.object_);
        if (body) {
            // Dead references are cleared out in the same pass.
            std::erase_if(body->colliders_,
                          [&](const Ref<Collider>& r) { return r.Get() == &c || !r; });
            if (c.role_ == Collider::Role::Part) {
                // The shape may be gone before the next join: take it out of the body now.
                c.role_ = Collider::Role::None;
                body->RebuildShape();
                if (body->physics_ == this) QueueDirty(*body);
            }
        }
        break;
    case Collider::Role::Standalone:
        RemoveObject(*c.object_);
        SwapRemove(standalone_, c.standaloneIndex_, &Collider::standaloneIndex_);
        break;
    }
    c.role_ = Collider::Role::None;
    c.body_.Reset();
}

void PhysicsWorld::Attach(Collider& c, Rigidbody* body) {
    // The shape must match the current scale before the local pose and the body's mass are worked
    // out from it.
    if (c.shapeDirty_ || c.ScaleChanged() || !c.shape()) c.Rebuild();
    if (body) {
        c.body_ = body;
        c.ComputeLocalPose(body->entity());
        // Marks the collider's present pose as seen, so the next sync does not take it for a move.
        c.stamp_ = c.entity().transform().changeStamp();
        body->colliders_.emplace_back(c);
        if (&c.entity() != &body->entity()) body->childColliders_ = true;
        if (c.isTrigger_) {
            c.role_ = Collider::Role::Follower;
            body->followers_ = true;
            // The follower carries its body's slot as owner, which is what makes PairFilter keep
            // the two apart.
            c.PrepareObject(static_cast<int>(body->slot()));
            // Needs the role and followers_ set above, or it would skip this collider.
            body->MoveFollowers();
            // Bullet reads a gap between the two poses as motion, so they are made equal before
            // the object joins.
            c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
            AddObject(*c.object_);
        } else {
            c.role_ = Collider::Role::Part;
            QueueDirty(*body);
        }
        return;
    }
    c.role_ = Collider::Role::Standalone;
    c.PrepareObject(static_cast<int>(c.entity().slot())); // one entity's colliders never meet
    // Placed before it is added, because Bullet computes the bounds at that moment.
    c.PlaceStandalone();
    c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
    AddObject(*c.object_);
    c.standaloneIndex_ = static_cast<int>(standalone_.size());
    standalone_.emplace_back(c);
}

void PhysicsWorld::Flush() {
    if (queuedBodies_.empty() && queuedColliders_.empty() && dirtyBodies_.empty()) return;
    // Bodies that joined: the colliders below them look again for their nearest body.
    for (size_t i = 0; i < queuedBodies_.size(); ++i) {
        Rigidbody* body = queuedBodies_[i].Get();
        if (!body || body->physics_ != this || !body->queued_) continue;
        scratch_.clear();
        body->entity().GetComponentsInChildren<Collider>(scratch_);
        for (Collider* c : scratch_)
            if (c->physics_ == this) Queue(*c);
    }
    // Colliders are resolved before the waiting bodies enter Bullet. The loops use an index and
    // read the size anew each time, so they still hold if a call adds to a list.
    for (size_t i = 0; i < queuedColliders_.size(); ++i) {
        Collider* c = queuedColliders_[i].Get();
        if (c && c->physics_ == this && c->queued_) Resolve(*c);
    }
    queuedColliders_.clear();
    for (size_t i = 0; i < queuedBodies_.size(); ++i) {
        Rigidbody* body = queuedBodies_[i].Get();
        if (!body || body->physics_ != this || !body->queued_) continue;
        body->queued_ = false;
        // Bullet takes the motion type and bounds of an object as it is added, so shape, mass,
        // type and pose are settled first. Since inWorld_ is still false, this call skips its
        // steps for bodies already in Bullet.
        body->UpdateMassProperties();
        AddObject(*body->body_);
        body->inWorld_ = true;
    }
    queuedBodies_.clear();
    // Bodies that just joined have had dirty_ cleared, so they are not worked out a second time
    // here.
    FlushDirty();
}

void PhysicsWorld::FlushDirty() {
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* body = dirtyBodies_[i].Get();
        if (body && body->physics_ == this && body->dirty_) body->UpdateMassProperties();
    }
    dirtyBodies_.clear();
}

// ---- stepping -----------------------------------------------------------------------------

bool PhysicsWorld::Sync() {
    Flush();
    bool moved = false;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* body = bodies_[i].Get();
        // The |= does not stop at the first true, so the remaining bodies are still synced.
        if (body && body->inWorld_) moved |= body->SyncFromEntity();
    }
    for (size_t i = 0; i < standalone_.size(); ++i)
        if (Collider* c = standalone_[i].Get()) moved |= c->SyncStandalone();
    // A scale change or a shifted child found above marks its body dirty; its shape must be
    // rebuilt before the step or cast that follows.
    FlushDirty();
    return moved;
}

void PhysicsWorld::SyncTransforms() {
    // Sync stands on the left so that it runs even when the bounds are already known to be stale.
    if (Sync() || aabbsStale_) {
        dynamics_->updateAabbs();
        aabbsStale_ = false;
    }
}

void PhysicsWorld::OnPhysicsStep(float dt) {
    // Written this way round, the test also turns away NaN.
    if (!(dt > 0)) return;
    Sync();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* body = bodies_[i].Get();
        if (body && body->inWorld_) body->PrepareStep(dt);
    }
    // With 0 as the maximum of substeps, Bullet takes one step of length dt instead of splitting
    // or saving up time.
    dynamics_->stepSimulation(dt, 0, dt);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* body = bodies_[i].Get();
        if (body && body->inWorld_) body->WriteBack();
    }
    // Bullet refreshed the bounds before it moved the bodies. Setting the flag ahead of Dispatch
    // means a ray cast from an enter callback sees the new places.
    aabbsStale_ = true;
    contacts_->Collect(*dispatcher_);
    contacts_->Dispatch();
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    // The scene's objects leave the simulation together, before their entities go.
    for (size_t i = colliders_.size(); i-- > 0;) {
        // Going backwards, the entry that fills slot i on a removal is one already looked at. A
        // dead reference has no object to pass to RemoveCollider, so it is swapped out by hand.
        Collider* c = colliders_[i].Get();
        if (!c) {
            colliders_[i] = colliders_.back();
            if (Collider* moved = colliders_[i].Get()) moved->index_ = static_cast<int>(i);
            colliders_.pop_back();
        } else if (&c->entity().scene() == &scene) {
            RemoveCollider(*c);
        }
    }
    // Bodies follow the colliders, so RemoveBody finds none of this scene's colliders left to
    // queue again.
    for (size_t i = bodies_.size(); i-- > 0;) {
        Rigidbody* b = bodies_[i].Get();
        if (!b) {
            bodies_[i] = bodies_.back();
            if (Rigidbody* moved = bodies_[i].Get()) moved->index_ = static_cast<int>(i);
            bodies_.pop_back();
        } else if (&b->entity().scene() == &scene) {
            RemoveBody(*b);
        }
    }
}

// ---- queries ------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    float length = glm::length(direction);
    // The negated tests also catch NaN. An infinite maxDistance passes, and hit is left untouched
    // whenever false is returned.
    if (!Finite(origin) || !Finite(direction) || !(length > 0) || !(maxDistance > 0)) return false;
    SyncTransforms();
    Vec3 dir = direction / length;
    // Cast only across the space that holds objects: keeps long and endless rays precise.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    float t0 = 0, t1 = maxDistance;
    // From height 100 straight down without limit, over objects between 0 and 10, the padded box
    // reaches from -1 to 11. That gives t0 = 89 and t1 = 101, so Bullet casts a segment of 12
    // units.
    if (!ClipToBox(origin, dir, ToVec3(lo) - Vec3(1), ToVec3(hi) + Vec3(1), t0, t1)) return false;
    Vec3 from = origin + dir * t0, to = origin + dir * t1;
    QueryCallback cb(layerMask, triggers == QueryTriggers::Collide);
    dynamics_->rayTest(ToBt(from), ToBt(to), cb);
    if (!cb.collider) return false;
    // The fraction counts along the clipped segment, so it is turned back into a distance from the
    // caller's origin: 0.75 of 89 to 101 gives 98.
    hit.distance = t0 + cb.m_closestHitFraction * (t1 - t0);
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToVec3(cb.normal));
    hit.collider = cb.collider;
    Rigidbody* body = cb.collider->attachedRigidbody();
    hit.rigidbody = body;
    hit.entity = body ? Ref<Entity>(body->entity()) : Ref<Entity>(cb.collider->entity());
    return true;
}

bool PhysicsWorld::Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, uint32_t layerMask,
                            QueryTriggers triggers) {
    Vec3 d = to - from;
    // Raycast normalizes the direction itself, and a segment of no length comes back as false.
    return Raycast(from, d, hit, glm::length(d), layerMask, triggers);
}

} // namespace engine
