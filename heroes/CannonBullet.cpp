/*
 * Registers the concrete cannon bullet, with ChasingBullet as its reflected base.
 */
#include "heroes/CannonBullet.h"

HG_COMPONENT(My::Gameplay::Gun::Bullet::CannonBullet) {
    t.Base<My::Gameplay::Gun::Bullet::ChasingBullet>();
}
