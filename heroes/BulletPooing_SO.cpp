/*
 * Keeps a queue of inactive bullets that grows on demand. Spawn fills it through PutIn, both
 * PutOff forms draw from it through Take, and a finished bullet returns through PutIn.
 */
#include "heroes/BulletPooing_SO.h"

#include "engine/core/Template.h"
#include "engine/core/World.h"

using My::Gameplay::Gun::Bullet::BulletBase;
using My::Scriptables::Pooling::BulletPooing_SO;

HG_ASSET(My::Scriptables::Pooling::BulletPooing_SO) {
    t.Field("bulletTemplate", &BulletPooing_SO::bulletTemplate);
}

namespace My::Scriptables::Pooling {

void BulletPooing_SO::Spawn(int32_t quantity, engine::Entity* sentParent) {
    engine::World& world = engine::World::Current();
    for (int32_t i = 0; i < quantity; ++i) {
        engine::Ref<engine::Entity> e =
            engine::TemplateInstantiator::Instantiate(world, bulletTemplate.get(), sentParent);
        auto* bullet = e->GetComponent<BulletBase>();
        if (!bullet) {
            // The instance already exists in the world, so it is destroyed before the throw;
            // bullets made earlier in the loop stay queued.
            world.DestroyImmediate(*e);
            throw engine::InvalidOperationError("The template \"" + bulletTemplate.name() +
                                                "\" of " + name() + " has no bullet on its root");
        }
        PutIn(*bullet);
    }
    parent = sentParent;
}

BulletBase& BulletPooing_SO::Take(const engine::Vec3& pos, const engine::Quat& rot) {
    // Grows before the pop, so there is something to pop even from an empty queue. With one bullet
    // left, five are added and one is taken, which leaves five.
    if (bullets.size() <= 1) Spawn(kGrowth, parent.Get());
    BulletBase& bullet = *bullets.Pop();
    bullet.transform().SetPositionAndRotation(pos, rot);
    return bullet;
}

BulletBase& BulletPooing_SO::PutOff(const engine::Vec3& pos, const engine::Quat& rot) {
    BulletBase& bullet = Take(pos, rot);
    bullet.entity().SetActive(true);
    return bullet;
}

BulletBase& BulletPooing_SO::PutOff(const engine::Vec3& pos, const engine::Quat& rot,
                                    engine::Material* material) {
    BulletBase& bullet = Take(pos, rot);
    // Applied while the bullet is still inactive, so it does not appear in its previous material.
    // A null material keeps the one it has.
    if (material) bullet.ChangeMaterial(material);
    bullet.entity().SetActive(true);
    return bullet;
}

void BulletPooing_SO::Clear(const engine::Entity& filler) {
    bullets.RemoveIf(
        [&filler](const BulletBase* b) { return !b || b->entity().IsChildOf(filler); });
}

void BulletPooing_SO::PutIn(BulletBase& setntbullet) {
    // There is no check for duplicates here: the caller must not put in a bullet that is already
    // queued.
    setntbullet.entity().SetActive(false);
    bullets.Push(&setntbullet);
}

} // namespace My::Scriptables::Pooling
