// What can be hurt: every enemy's health and the gate. Bullets find it on the entity they touch.
#pragma once

namespace My::Characters::Enemy {

class IHealthBase {
public:
    virtual ~IHealthBase() = default;
    virtual float health() const = 0;
    virtual bool isAlive() const = 0;
    virtual void TakeDamage(float damage) = 0;
};

} // namespace My::Characters::Enemy
