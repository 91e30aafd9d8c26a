/*
 * Announces the hero, gun, bullet and pooling types to the engine's type registry, one template
 * call per type. The single function takes no input and keeps no state of its own. What a type
 * exposes is described next to its code, as in the HG_COMPONENT block of HeroPortalColorHandler,
 * so this list only settles which types are registered from here. A new type needs its header
 * among the includes as well as a line in the function.
 */
#include "heroes/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/AllHeroes_SO.h"
#include "heroes/ArenaClaimActiveHeroes.h"
#include "heroes/AttackClosestEnemy.h"
#include "heroes/AttackClosestEnemyRandomPosition.h"
#include "heroes/BulletBase.h"
#include "heroes/BulletPooing_SO.h"
#include "heroes/CannonBullet.h"
#include "heroes/ChasingBullet.h"
#include "heroes/GunClaimActiveHeroes.h"
#include "heroes/GunInputSwitcher.h"
#include "heroes/GunRotate.h"
#include "heroes/GunRotateBehaviourBase.h"
#include "heroes/GunShoot.h"
#include "heroes/GunShootBehaviourBase.h"
#include "heroes/HeroAttack.h"
#include "heroes/HeroPortalColorHandler.h"
#include "heroes/PhysicsUtils.h"
#include "heroes/RotatingBullet.h"
#include "heroes/SimpleGunRotateBehaviour.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SpawnBulletsOnAwake.h"
#include "heroes/SpawnSuperheroessOnAwake.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroMerger.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "heroes/UpMeshRendererToParentRenderer.h"

namespace heroes {

// The names are spelled out in full because this function sits in the heroes namespace, while the
// classes live under My or, like GunInputSwitcher and PhysicsUtils, in the global namespace.
void RegisterTypes() {
    engine::RegisterType<My::Scriptables::Container::ActiveHerosContainer_SO>();
    engine::RegisterType<My::Scriptables::AllHeroes_SO>();
    engine::RegisterType<ArenaClaimActiveHeroes>();
    engine::RegisterType<My::Characters::Hero::States::AttackClosestEnemy>();
    // A plain struct, not a component: the registry takes value types as well.
    engine::RegisterType<My::Characters::Hero::States::PositionAndBullet>();
    engine::RegisterType<My::Characters::Hero::States::AttackClosestEnemyRandomPosition>();
    engine::RegisterType<My::Gameplay::Gun::Bullet::BulletBase>();
    engine::RegisterType<My::Scriptables::Pooling::BulletPooing_SO>();
    engine::RegisterType<My::Gameplay::Gun::Bullet::CannonBullet>();
    engine::RegisterType<My::Gameplay::Gun::Bullet::ChasingBullet>();
    engine::RegisterType<My::Gameplay::Gun::GunClaimActiveHeroes>();
    engine::RegisterType<GunInputSwitcher>();
    engine::RegisterType<My::Gameplay::Gun::Bevaviour::Rotate::GunRotate>();
    // A base class has its own line besides the classes built on it; SimpleGunRotateBehaviour
    // names this one through t.Base.
    engine::RegisterType<My::Gameplay::Gun::Bevaviour::Rotate::GunRotateBehaviourBase>();
    engine::RegisterType<My::Gameplay::Gun::Bevaviour::Shoot::GunShoot>();
    engine::RegisterType<My::Gameplay::Gun::Bevaviour::Shoot::GunShootBehaviourBase>();
    // HeroAttack is abstract, since its Shoot is pure virtual, so registering a type cannot depend
    // on creating an instance of it.
    engine::RegisterType<My::Characters::Hero::States::HeroAttack>();
    engine::RegisterType<HeroPortalColorHandler>();
    // Offers only a static function and lists no fields, yet is registered as a component like the
    // others.
    engine::RegisterType<PhysicsUtils>();
    engine::RegisterType<My::Gameplay::Gun::Bullet::RotatingBullet>();
    engine::RegisterType<My::Gameplay::Gun::Bevaviour::Rotate::SimpleGunRotateBehaviour>();
    engine::RegisterType<My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour>();
    engine::RegisterType<My::Characters::Hero::SingleSuperhero>();
    engine::RegisterType<My::Core::Pooling::SpawnBulletsOnAwake>();
    engine::RegisterType<My::Core::Pooling::SpawnSuperheroessOnAwake>();
    engine::RegisterType<My::Gameplay::Gun::Bullet::SuperHeroBullet>();
    engine::RegisterType<My::Scriptables::Managers::SuperHeroMerger>();
    engine::RegisterType<My::Scriptables::Pooling::SuperHeroPooling_SO>();
    engine::RegisterType<UpMeshRendererToParentRenderer>();
}

} // namespace heroes
