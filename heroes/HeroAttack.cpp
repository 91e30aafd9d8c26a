/*
 * Ties an attack to the life of its component: enabling starts the derived Shoot routine and
 * listens to onLoose, and either that event or disabling ends both through StopAttacking. The
 * derived routine chooses target, pool and muzzle, and Fire does the rest. OnAnyFire is static, so
 * one subscription hears the shots of all heroes.
 */
#include "heroes/HeroAttack.h"

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "engine/core/Entity.h"
#include "engine/core/Static.h"
#include "engine/tween/Tweens.h"
#include "heroes/BulletPooing_SO.h"
#include "heroes/SuperHeroBullet.h"

using My::Characters::Hero::States::HeroAttack;

HG_ABSTRACT(My::Characters::Hero::States::HeroAttack) {
    t.Field("minDistanceToAttack", &HeroAttack::minDistanceToAttack);
    t.Field("interval", &HeroAttack::interval);
    t.Field("enemyContainer", &HeroAttack::enemyContainer);
    t.Field("currentTarget", &HeroAttack::currentTarget);
    t.Field("superHeroBullet", &HeroAttack::superHeroBullet);
    t.Field("onLoose", &HeroAttack::onLoose);
}

namespace My::Characters::Hero::States {

engine::Static<engine::Event<>> HeroAttack::OnAnyFire;

void HeroAttack::OnCreate() {
    // Made with its pool: its place among the listeners is kept from now on.
    if (onLoose) onLoose->ExpectListener();
}

void HeroAttack::OnDestroy() {
    if (onLoose) onLoose->ListenerGone();
}

void HeroAttack::OnEnable() {
    StartRoutine(Shoot());
    // Stops a tween still running on the hero, which would compete with the turns made by Fire.
    engine::Tweens::Kill(transform());
    onLoose->AddListener<&HeroAttack::StopAttacking>(this);
}

void HeroAttack::OnDisable() {
    StopAttacking();
}

void HeroAttack::StopAttacking() {
    StopAllRoutines();
    engine::Tweens::Kill(transform());
    // After onLoose this runs a second time on disable, so removing a listener that is already
    // gone must be harmless.
    onLoose->RemoveListener<&HeroAttack::StopAttacking>(this);
}

void HeroAttack::Fire(Enemy::Enemy& target, Scriptables::Pooling::BulletPooing_SO& pool,
                      const engine::Entity& muzzle) {
    // The turn is a tween that nothing waits for: the bullet leaves at once, from the muzzle as it
    // stands now.
    engine::Tweens::LookAt(transform(), target.transform().position(), kTurnSeconds, engine::kUp);
    Gameplay::Gun::Bullet::BulletBase& b =
        pool.PutOff(muzzle.transform().position(), muzzle.transform().rotation(),
                    superHeroBullet->meshRenderer->sharedMaterial());
    b.Launch(target);
    OnAnyFire.Invoke();
}

} // namespace My::Characters::Hero::States
