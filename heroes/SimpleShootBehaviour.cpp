/*
 * Runs the gun's cycle of loading, waiting and launching around two pieces of state: hero, the one
 * on the muzzle, and CanShoot, which gates the trigger. Shoot passes to StartShooting, which frees
 * and launches the hero and starts GetANewOne; that routine hands the launched hero over to its
 * attack, takes the next one from the pool and opens the gate again. The first load enters the
 * same routine through the claim's end event.
 */
#include "heroes/SimpleShootBehaviour.h"

#include "engine/core/Entity.h"
#include "engine/sdk/HapticsLibrary.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "heroes/GunClaimActiveHeroes.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "services/Vibrations.h"

using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;

HG_COMPONENT(My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour) {
    t.Base<My::Gameplay::Gun::Bevaviour::Shoot::GunShootBehaviourBase>();
    t.Field("OnAfterShoot", &SimpleShootBehaviour::OnAfterShoot);
    t.Field("pooler", &SimpleShootBehaviour::pooler);
    t.Field("shootPosition", &SimpleShootBehaviour::shootPosition);
    t.Field("delay", &SimpleShootBehaviour::delay);
    t.Field("hero", &SimpleShootBehaviour::hero);
    t.Field("CanShoot", &SimpleShootBehaviour::CanShoot);
    t.Field("gunClaim", &SimpleShootBehaviour::gunClaim);
    t.Field("material", &SimpleShootBehaviour::material);
    t.Field("progress", &SimpleShootBehaviour::progress);
    t.Field("indicator", &SimpleShootBehaviour::indicator);
    t.Field("indicatorMaterial", &SimpleShootBehaviour::indicatorMaterial);
    t.Field("desiredForce", &SimpleShootBehaviour::desiredForce);
    t.Method("StartGetANewOne", &SimpleShootBehaviour::StartGetANewOne);
}

namespace My::Gameplay::Gun::Bevaviour::Shoot {

void SimpleShootBehaviour::OnCreate() {
    gunClaim->OnClaimEnd.AddListener<&SimpleShootBehaviour::StartGetANewOne>(this);
    if (engine::Material* m = indicatorMaterial.Get()) engine::Tweens::Fade(*m, 1, kFadeSeconds);
}

void SimpleShootBehaviour::OnUpdate() {
    // The indicator is the source of the aim, so a newly loaded hero takes it up without waiting
    // for pointer movement.
    if (Characters::Hero::SingleSuperhero* loaded = hero.Get())
        loaded->transform().SetRotation(indicator->transform().rotation());
}

void SimpleShootBehaviour::Shoot(const engine::CallbackContext& context) {
    (void)context;
    if (!hero || !CanShoot) return;
    StartShooting();
    // Fades the indicator in and, once that completes, out again: a pulse of two half seconds.
    if (engine::Material* m = indicatorMaterial.Get())
        engine::Tweens::Fade(*m, 1, kFadeSeconds)
            .OnComplete<&SimpleShootBehaviour::FadeIndicatorOut>(this);
}

void SimpleShootBehaviour::FadeIndicatorOut() {
    if (engine::Material* m = indicatorMaterial.Get()) engine::Tweens::Fade(*m, 0, kFadeSeconds);
}

void SimpleShootBehaviour::StartShooting() {
    Characters::Hero::SingleSuperhero& launched = *hero;
    // Closed until the reload finishes: with a delay of 0.5 the next shot is possible 1.5 seconds
    // after this one.
    CanShoot = false;
    launched.IsMerging = false;
    engine::Rigidbody& body = *launched.superHeroBullet->rigidbodyComponent;
    // Undoes the freeze set while loading; this has to come before Launch, because a body with all
    // constraints on would not move.
    body.SetUseGravity(true);
    body.SetConstraints(engine::RigidbodyConstraints::None);
    pooler->SetParent(launched);
    launched.superHeroBullet->Launch(desiredForce);
    Scriptables::Container::Vibrations::Vibrate(engine::sdk::HapticType::LightImpact);
    progress->SetFillAmount(0);
    StartRoutine(GetANewOne());
}

void SimpleShootBehaviour::StartGetANewOne() {
    StartRoutine(GetANewOne());
}

engine::Routine SimpleShootBehaviour::GetANewOne() {
    OnAfterShoot.Invoke();
    co_await engine::WaitForSecondsRealtime(delay);
    // The one second fill matches kReadySeconds, so the bar is full just as the gun becomes ready;
    // change them together.
    engine::Tweens::Fill(*progress, 1, 1.0f);
    // After a shot this is still the launched hero, whose attack starts only now. With no hero
    // held, the step is skipped.
    if (Characters::Hero::SingleSuperhero* launched = hero.Get()) {
        launched->superHeroBullet->attackClosetEnemy->SetEnabled(true);
        hero.Reset();
    }
    const engine::Transform& muzzle = shootPosition->transform();
    Characters::Hero::SingleSuperhero& loaded = pooler->PutOff(
        muzzle.position() - engine::Vec3(0, 1, 0), muzzle.rotation(), material.Get());
    hero = loaded;
    // Keeps other heroes from merging with the one on the muzzle; StartShooting clears the flag.
    loaded.IsMerging = true;
    engine::Rigidbody& body = *loaded.superHeroBullet->rigidbodyComponent;
    body.SetUseGravity(false);
    // Without the freeze, a collision could push the waiting hero off the muzzle. The rise below
    // moves its transform instead.
    body.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    loaded.superHeroBullet->attackClosetEnemy->SetEnabled(false);
    engine::Tweens::MoveY(loaded.transform(), kRestHeight, delay);
    co_await engine::WaitForSecondsRealtime(kReadySeconds);
    CanShoot = true;
    inputs->Enable();
}

} // namespace My::Gameplay::Gun::Bevaviour::Shoot
