/*
 * Pushes a hero's rigid body along its own forward axis and recolours its mesh. The Launch
 * overloads all end in one AddForce call; those for a position, an entity or an enemy drop their
 * argument and use the stored speed. Disabling the component runs Clear, so a hero that is
 * switched off loses any constraints set while it was out.
 */
#include "heroes/SuperHeroBullet.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

using My::Gameplay::Gun::Bullet::SuperHeroBullet;

HG_COMPONENT(My::Gameplay::Gun::Bullet::SuperHeroBullet) {
    t.Base<My::Gameplay::Gun::Bullet::BulletBase>();
    t.Field("rigidbodyComponent", &SuperHeroBullet::rigidbodyComponent);
    t.Field("attackClosetEnemy", &SuperHeroBullet::attackClosetEnemy);
    t.Field("speed", &SuperHeroBullet::speed);
    t.Field("meshRenderer", &SuperHeroBullet::meshRenderer);
    t.Field("OnChangeMaterial", &SuperHeroBullet::OnChangeMaterial);
}

namespace My::Gameplay::Gun::Bullet {

void SuperHeroBullet::Launch() {
    engine::Rigidbody& body = *rigidbodyComponent;
    body.AddForce(body.transform().forward() * speed);
}

void SuperHeroBullet::Launch(const engine::Vec3& pos) {
    (void)pos;
    Launch();
}

void SuperHeroBullet::Launch(engine::Entity& target) {
    (void)target;
    Launch();
}

void SuperHeroBullet::Launch(Characters::Enemy::Enemy& enemy) {
    (void)enemy;
    Launch();
}

void SuperHeroBullet::Launch(float force) {
    engine::Log::Info(fmt::format("{}", force));
    engine::Rigidbody& body = *rigidbodyComponent;
    body.AddForce(body.transform().forward() * force);
}

void SuperHeroBullet::ChangeMaterial(engine::Material* material) {
    // The material is set before the event is raised, because a listener such as
    // UpMeshRendererToParentRenderer copies it from a renderer. Without a mesh renderer the event
    // still goes out.
    if (meshRenderer) meshRenderer->SetSharedMaterial(material);
    OnChangeMaterial.Invoke();
}

void SuperHeroBullet::Clear() {
    engine::Rigidbody& body = *rigidbodyComponent;
    body.SetUseGravity(true);
    body.SetConstraints(engine::RigidbodyConstraints::None);
}

void SuperHeroBullet::OnDisable() {
    Clear();
}

} // namespace My::Gameplay::Gun::Bullet
