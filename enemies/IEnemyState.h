// One state of an enemy's small state machine; the enemy steps its current state every frame.
#pragma once

#include "engine/core/Component.h"

namespace My::Characters::Enemy {

class IEnemyState : public engine::Component {
public:
    virtual void Enable() = 0;
    virtual void Init() = 0;
    // The per-frame step while this is the enemy's current state.
    virtual void Do() = 0;
    virtual void Disable() = 0;
    virtual void Clear() = 0;
};

} // namespace My::Characters::Enemy
