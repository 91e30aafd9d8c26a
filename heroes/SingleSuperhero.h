// A hero. Its collision step passes its velocity on to any hero it touches; two free heroes of
// one kind that meet faster than 1 merge into one hero of the next kind.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace My::Gameplay::Gun::Bullet {
class SuperHeroBullet;
}
namespace My::Scriptables::Managers {
class SuperHeroMerger;
}
namespace My::Scriptables::Pooling {
class SuperHeroPooling_SO;
}

namespace My::Characters::Hero {

class SingleSuperhero : public engine::Component {
    HG_REFLECTED(SingleSuperhero);

public:
    static constexpr float kMergeSeconds = 0.25f;
    // A merge needs the hero whose step runs to move faster than this.
    static constexpr float kMergeSpeed = 1.0f;

    engine::Ref<Gameplay::Gun::Bullet::SuperHeroBullet> superHeroBullet;
    engine::Ref<Scriptables::Managers::SuperHeroMerger> superheroMerging;
    engine::Vec3 defaultScale{1, 1, 1};
    // True while the hero must not merge: loaded on the gun, or being merged away.
    bool IsMerging = false;
    engine::AuthoredEvent OnMergeStart;
    engine::AuthoredEvent OnMergeEnd;

    const engine::Ref<Scriptables::Pooling::SuperHeroPooling_SO>& heroPooling() const {
        return _heroPooling;
    }
    // Starts going away: a quarter second later the hero is back in its pool.
    void OnMerge();
    void OnSpawn() { IsMerging = false; }

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void OnCreate() override;

private:
    engine::Routine DoMergeEffect();

    engine::Ref<Scriptables::Pooling::SuperHeroPooling_SO> _heroPooling;
};

} // namespace My::Characters::Hero
