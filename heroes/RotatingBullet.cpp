/*
 * Extends the chasing bullet's return step with a rotation reset.
 */
#include "heroes/RotatingBullet.h"

#include "engine/core/Transform.h"

using My::Gameplay::Gun::Bullet::RotatingBullet;

HG_COMPONENT(My::Gameplay::Gun::Bullet::RotatingBullet) {
    t.Base<My::Gameplay::Gun::Bullet::ChasingBullet>();
    t.Field("rotateThis", &RotatingBullet::rotateThis);
}

namespace My::Gameplay::Gun::Bullet {

void RotatingBullet::PutBack() {
    ChasingBullet::PutBack();
    // Sets the world rotation, so a turned parent does not leave the bullet turned.
    transform().SetRotation(engine::IdentityQuat());
}

} // namespace My::Gameplay::Gun::Bullet
