// The abstract bullet: taken from a pool, placed, launched, and handed back when its work is
// done. Each kind reads the launch forms its own way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Entity;
class Material;
} // namespace engine

namespace My::Characters::Enemy {
class Enemy;
}

namespace My::Gameplay::Gun::Bullet {

class BulletBase : public engine::Component {
public:
    virtual void Launch() = 0;
    virtual void Launch(const engine::Vec3& pos) = 0;
    virtual void Launch(engine::Entity& target) = 0;
    virtual void Launch(Characters::Enemy::Enemy& enemy) = 0;
    virtual void ChangeMaterial(engine::Material* material) = 0;
    virtual void Clear() = 0;
};

} // namespace My::Gameplay::Gun::Bullet
