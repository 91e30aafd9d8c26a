// The game's sounds: plays an authored effect on each moment that should be heard (a hero
// launched, a hero's shot, an enemy hit and killed, a merge, the gate hit and fallen, a win, a
// loss, each coin counted in, a button tapped) and the music loop, by listening to the events
// the game already raises. Applies the stored sound and music switches and the mixer's
// authored settings when it is created. One entity of the game scene carries it.
//
// Listeners: the static events (enemy hits and deaths, hero shots, the second chance) and the
// merger from creation to destruction; the scene's buttons and coin view from its first frame;
// each level's gun and gates whenever the level manager reports a level loaded (they go with
// their level).
#pragma once

#include "engine/audio/MixerSettings.h"
#include "engine/audio/MusicLoop.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

class Level;
class LevelManager;
class MyButton;
namespace My::Characters::Enemy {
class GateHealth;
}
namespace My::Gameplay::Gun::Bevaviour::Shoot {
class SimpleShootBehaviour;
}
namespace My::Scriptables::Managers {
class SuperHeroMerger;
}

namespace Brackenfold {

class SoundCues : public engine::Component {
    HG_REFLECTED(SoundCues);

public:
    using Effect = engine::Ref<engine::audio::SoundEffect>;

    // Each may be left out: that moment stays silent.
    Effect launch, heroShot, enemyHit, enemyDeath, merge, gateHit, gateFall, win, lose, coinCount,
        buttonTap;
    engine::Ref<engine::audio::MusicLoop> music;
    engine::Ref<engine::audio::MixerSettings> mixer;
    engine::Ref<My::Scriptables::Managers::SuperHeroMerger> merger;

    // Reads the stored switches into the audio system (the settings panel calls it too).
    static void ApplySwitches(engine::World& world);

protected:
    void OnCreate() override;
    void OnBeforeFirstFrame() override;
    void OnDestroy() override;

private:
    static void Play(const Effect& effect);
    void HookLevel();
    void GunReloading();

    void PlayHeroShot() { Play(heroShot); }
    void PlayEnemyHit() { Play(enemyHit); }
    void PlayEnemyDeath() { Play(enemyDeath); }
    void PlayMerge() { Play(merge); }
    void PlayGateHit() { Play(gateHit); }
    void PlayGateFall() { Play(gateFall); }
    void PlayWin() { Play(win); }
    void PlayLose() { Play(lose); }
    void PlayCoinCount() { Play(coinCount); }
    void PlayButtonTap() { Play(buttonTap); }

    engine::Ref<LevelManager> levelManager_;
    engine::Ref<Level> hookedLevel_;
    engine::Ref<My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour> gun_;
    // Scratch for the lookups at a level load; empty in between.
    std::vector<My::Characters::Enemy::GateHealth*> gates_;
};

} // namespace Brackenfold
