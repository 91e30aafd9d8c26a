// The die channel: an enemy whose death sequence has ended is announced here, and the pool that
// handed it out takes it back. `instance` is the most recently loaded channel, the fallback of
// enemies that have none authored.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"

namespace My::Characters::Enemy {
class Enemy;
}

namespace My::Scriptables::Event {

class AnEnemyDieEvent : public engine::Asset {
public:
    static engine::Static<engine::Ref<AnEnemyDieEvent>> instance;

    engine::Event<My::Characters::Enemy::Enemy&> onEnemyDie;

    void OnLoaded() override;
};

} // namespace My::Scriptables::Event
