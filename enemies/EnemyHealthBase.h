// The health of an enemy: hero bullets look for this on the entity they touch (the gate's
// health is not one, so hero bullets never hurt the gate).
#pragma once

#include "enemies/IHealthBase.h"
#include "engine/core/Component.h"

namespace My::Characters::Enemy {

class EnemyHealthBase : public engine::Component, public IHealthBase {
public:
    float health() const override = 0;
    bool isAlive() const override = 0;
    void TakeDamage(float damage) override = 0;

protected:
    virtual void SetHealth(float value) = 0;
    virtual void SetIsAlive(bool value) = 0;
};

} // namespace My::Characters::Enemy
