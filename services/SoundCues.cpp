/*
 * Wires game events to the audio system in three stages: the static events and the merger at
 * creation, scene objects before the first frame, and a level's gun and gates once that level is
 * loaded. A sound event leads to a small handler that passes one effect to Play, which sends it to
 * the AudioSystem of the current world. hookedLevel_ keeps the current level from being wired
 * twice, and gun_ remembers the gun that GunReloading has to ask about its hero. OnDestroy takes
 * back the listeners on the static events, the merger and the level manager.
 */
#include "services/SoundCues.h"

#include "enemies/GateHealth.h"
#include "enemies/SimpleEnemyHealth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "framework/Settings.h"
#include "heroes/HeroAttack.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SuperHeroMerger.h"
#include "ui/buttons/MyButton.h"
#include "ui/coins/FlyMoneyView.h"
#include "ui/windows/LosingWindow.h"

using Brackenfold::SoundCues;

// Only the authored references are listed; the level manager, level and gun references are found
// at run time and stay out.
HG_COMPONENT(Brackenfold::SoundCues) {
    t.Field("launch", &SoundCues::launch);
    t.Field("heroShot", &SoundCues::heroShot);
    t.Field("enemyHit", &SoundCues::enemyHit);
    t.Field("enemyDeath", &SoundCues::enemyDeath);
    t.Field("merge", &SoundCues::merge);
    t.Field("gateHit", &SoundCues::gateHit);
    t.Field("gateFall", &SoundCues::gateFall);
    t.Field("win", &SoundCues::win);
    t.Field("lose", &SoundCues::lose);
    t.Field("coinCount", &SoundCues::coinCount);
    t.Field("buttonTap", &SoundCues::buttonTap);
    t.Field("music", &SoundCues::music);
    t.Field("mixer", &SoundCues::mixer);
    t.Field("merger", &SoundCues::merger);
}

namespace Brackenfold {

using My::Characters::Enemy::GateHealth;
using My::Characters::Enemy::SimpleEnemyHealth;
using My::Characters::Hero::States::HeroAttack;

// Copies the switches as they stand at the moment of the call, so it has to be called again after
// a setting changes.
void SoundCues::ApplySwitches(engine::World& world) {
    auto& audio = engine::audio::AudioSystem::Of(world);
    audio.SetEffectsEnabled(Settings::SoundEnabled());
    audio.SetMusicEnabled(Settings::MusicEnabled());
}

void SoundCues::Play(const Effect& effect) {
    // An effect that was left out gives null here and the moment passes silently.
    if (engine::audio::SoundEffect* e = effect.Get())
        engine::audio::AudioSystem::Of(engine::World::Current()).PlayEffect(*e);
}

void SoundCues::OnCreate() {
    auto& audio = engine::audio::AudioSystem::Of(world());
    if (mixer) audio.Configure(*mixer);
    ApplySwitches(world());
    // These events are static and outlive this component, so each Add here needs its matching
    // Remove in OnDestroy.
    SimpleEnemyHealth::OnAnyHit.Add<&SoundCues::PlayEnemyHit>(this);
    SimpleEnemyHealth::OnDie.Add<&SoundCues::PlayEnemyDeath>(this);
    HeroAttack::OnAnyFire.Add<&SoundCues::PlayHeroShot>(this);
    ::UI::LosingWindow::OnFakeLoose.Add<&SoundCues::PlayGateFall>(this);
    if (merger) merger->OnMerge.AddListener<&SoundCues::PlayMerge>(this);
    // Up to 16 gates in a level fit without the list growing during a load.
    gates_.reserve(16);
}

void SoundCues::OnBeforeFirstFrame() {
    // The scene is whole by now; its level is loaded later in this frame or after.
    std::vector<MyButton*> buttons;
    world().activeScene().FindObjectsOfType(buttons, true);
    for (MyButton* b : buttons)
        b->OnClick.AddListener<&SoundCues::PlayButtonTap>(this);
    if (auto* coins = world().FindObjectOfType<::UI::FlyMoneyView>(true))
        coins->OnCoinCounted.Add<&SoundCues::PlayCoinCount>(this);
    // Kept in a member because HookLevel asks it for the current level and OnDestroy needs it to
    // remove the three listeners.
    levelManager_ = world().FindObjectOfType<LevelManager>(true);
    if (LevelManager* lm = levelManager_.Get()) {
        lm->OnLevelLoaded.Add<&SoundCues::HookLevel>(this);
        lm->OnLevelCompleted.Add<&SoundCues::PlayWin>(this);
        lm->OnLevelNotPassed.Add<&SoundCues::PlayLose>(this);
    }
    // The loaded event has already passed for such a level; with no level yet the call simply
    // returns.
    HookLevel(); // a level made before this first frame
    if (engine::audio::MusicLoop* m = music.Get())
        engine::audio::AudioSystem::Of(world()).PlayMusic(*m);
}

void SoundCues::OnDestroy() {
    SimpleEnemyHealth::OnAnyHit.Remove<&SoundCues::PlayEnemyHit>(this);
    SimpleEnemyHealth::OnDie.Remove<&SoundCues::PlayEnemyDeath>(this);
    HeroAttack::OnAnyFire.Remove<&SoundCues::PlayHeroShot>(this);
    ::UI::LosingWindow::OnFakeLoose.Remove<&SoundCues::PlayGateFall>(this);
    if (merger) merger->OnMerge.RemoveListener<&SoundCues::PlayMerge>(this);
    // Null when no level manager was found or it is gone, and then there is nothing to remove
    // from.
    if (LevelManager* lm = levelManager_.Get()) {
        lm->OnLevelLoaded.Remove<&SoundCues::HookLevel>(this);
        lm->OnLevelCompleted.Remove<&SoundCues::PlayWin>(this);
        lm->OnLevelNotPassed.Remove<&SoundCues::PlayLose>(this);
    }
    engine::audio::AudioSystem::Of(world()).StopMusic();
}

void SoundCues::HookLevel() {
    Level* level = levelManager_ ? levelManager_->CurrentLevel().Get() : nullptr;
    // Without the second test, a level met both by the direct call and by the loaded event would
    // get its listeners twice and play each gate hit double.
    if (!level || hookedLevel_.Get() == level) return;
    hookedLevel_ = level;
    using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
    gun_ = level->entity().GetComponentInChildren<SimpleShootBehaviour>(true);
    if (SimpleShootBehaviour* gun = gun_.Get())
        gun->OnAfterShoot.AddListener<&SoundCues::GunReloading>(this);
    gates_.clear();
    level->entity().GetComponentsInChildren(gates_, true);
    for (GateHealth* g : gates_)
        g->OnHit.AddListener<&SoundCues::PlayGateHit>(this);
    // Drops the raw pointers so none outlives its gate, while the reserved room stays for the next
    // level.
    gates_.clear();
}

void SoundCues::GunReloading() {
    // The gun reloads after each shot and once when its level starts; right after a shot it
    // still holds the hero it just launched.
    using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
    // The reload at level start finds no hero in the gun and must not sound like a launch.
    if (SimpleShootBehaviour* gun = gun_.Get(); gun && gun->hero) Play(launch);
}

} // namespace Brackenfold
