// A pool of bullets made from one template: filled before play, it hands bullets out placed and
// active, takes them back inactive, and makes five more whenever it is down to one.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefQueue.h"
#include "engine/core/TypeRegistry.h"
#include "heroes/BulletBase.h"

#include <cstdint>

namespace engine {
class Material;
}

namespace My::Scriptables::Pooling {

class BulletPooing_SO : public engine::Asset {
    HG_REFLECTED(BulletPooing_SO);

public:
    static constexpr int32_t kGrowth = 5;

    // Creates `quantity` bullets under `parent` (kept for later growth), each inactive and queued.
    void Spawn(int32_t quantity, engine::Entity* parent);
    Gameplay::Gun::Bullet::BulletBase& PutOff(const engine::Vec3& pos, const engine::Quat& rot);
    // The same; a given material goes through the bullet's ChangeMaterial.
    Gameplay::Gun::Bullet::BulletBase& PutOff(const engine::Vec3& pos, const engine::Quat& rot,
                                              engine::Material* material);
    void PutIn(Gameplay::Gun::Bullet::BulletBase& setntbullet);
    // Forgets the queued bullets (they go with their level's entities).
    void Clear() { bullets.Clear(); }
    // Forgets only the queued bullets under `filler`: what a spawner empties when it goes,
    // leaving what another level's spawner made in the same frame.
    void Clear(const engine::Entity& filler);

    size_t queued() const { return bullets.size(); }
    const engine::TemplateRef& template_() const { return bulletTemplate; }

private:
    Gameplay::Gun::Bullet::BulletBase& Take(const engine::Vec3& pos, const engine::Quat& rot);

    engine::RefQueue<Gameplay::Gun::Bullet::BulletBase> bullets;
    engine::TemplateRef bulletTemplate;
    engine::Ref<engine::Entity> parent;
};

} // namespace My::Scriptables::Pooling
