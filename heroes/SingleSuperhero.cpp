/*
 * Handles a hero's contacts with other heroes: it shares its velocity, and when both are free and
 * of one pool it retires the pair and asks the merger for a replacement. The pool reference
 * doubles as the hero's kind, and IsMerging is the lock that the gun, the collision step and the
 * merge routine all use.
 */
#include "heroes/SingleSuperhero.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroMerger.h"
#include "heroes/SuperHeroPooling_SO.h"

using My::Characters::Hero::SingleSuperhero;

HG_COMPONENT(My::Characters::Hero::SingleSuperhero) {
    t.Field("_heroPooling", &SingleSuperhero::_heroPooling);
    t.Field("superHeroBullet", &SingleSuperhero::superHeroBullet);
    t.Field("superheroMerging", &SingleSuperhero::superheroMerging);
    t.Field("defaultScale", &SingleSuperhero::defaultScale);
    t.Field("IsMerging", &SingleSuperhero::IsMerging);
    t.Field("OnMergeStart", &SingleSuperhero::OnMergeStart);
    t.Field("OnMergeEnd", &SingleSuperhero::OnMergeEnd);
    t.Method("OnMerge", &SingleSuperhero::OnMerge);
    t.Method("OnSpawn", &SingleSuperhero::OnSpawn);
}

namespace My::Characters::Hero {

void SingleSuperhero::OnCreate() {
    if (!superHeroBullet) superHeroBullet = GetComponent<Gameplay::Gun::Bullet::SuperHeroBullet>();
}

void SingleSuperhero::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* touched = collision.collider.Get();
    if (!touched) return;
    SingleSuperhero* other = touched->entity().GetComponent<SingleSuperhero>();
    if (!other) return;

    const engine::Vec3 v = superHeroBullet->rigidbodyComponent->velocity();
    // Happens on every touch between heroes, before the merge test, so heroes of different kinds
    // push each other along too.
    other->superHeroBullet->rigidbodyComponent->SetVelocity(v);

    Scriptables::Pooling::SuperHeroPooling_SO* pool = _heroPooling.Get();
    // A pool without a mergedVariant is the end of the chain, so its heroes never merge. A speed
    // of exactly 1 is not enough.
    const bool merges = pool && other->_heroPooling == pool && !IsMerging && !other->IsMerging &&
                        pool->mergedVariant && glm::length(v) > kMergeSpeed;
    if (!merges) return;
    // Both heroes are locked before the merge, so if the other one's collision step runs for the
    // same contact, it finds IsMerging set and makes no second hero.
    other->OnMerge();
    OnMerge();
    superheroMerging->Merge(transform().position(), engine::IdentityQuat(), pool, v,
                            superHeroBullet->meshRenderer->sharedMaterial());
}

void SingleSuperhero::OnMerge() {
    IsMerging = true;
    OnMergeStart.Invoke();
    StartRoutine(DoMergeEffect());
}

engine::Routine SingleSuperhero::DoMergeEffect() {
    co_await engine::WaitForSecondsRealtime(kMergeSeconds);
    // Listeners run while the hero is still locked and not yet back in its pool.
    OnMergeEnd.Invoke();
    IsMerging = false;
    _heroPooling->PutIn(*this);
}

} // namespace My::Characters::Hero
