// One muzzle of a hero with the bullet pool used from it.
#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

namespace My::Scriptables::Pooling {
class BulletPooing_SO;
}

namespace My::Characters::Hero::States {

struct PositionAndBullet {
    engine::Ref<engine::Entity> position;
    engine::Ref<Scriptables::Pooling::BulletPooing_SO> bullet;
};

} // namespace My::Characters::Hero::States
