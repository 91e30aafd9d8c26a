/*
 * Enters the enemy, gate, wave and pooling types in the engine's type registry through one
 * function that keeps no state. The calls follow the order of the includes above, with helper
 * types such as DieEffect and GateDamageStage placed just before the component they go with. A new
 * described type in this module needs its include and its call here.
 */
#include "enemies/RegisterTypes.h"

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/AnEnemyDieEvent.h"
#include "enemies/ArenaEnemyTargets.h"
#include "enemies/ChangeCenterOfMass.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttackingState.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemySpawnPoint.h"
#include "enemies/EnemySpawnPointSource.h"
#include "enemies/EnemyTarget.h"
#include "enemies/EnemyTargetsContainer_SO.h"
#include "enemies/EnemyWaveCondition_Quantity_Random.h"
#include "enemies/EnemyWaveCondition_Quantity_Sequantial.h"
#include "enemies/EnemyWaveCondition_Timer.h"
#include "enemies/EnemyWaveMainMechanichTutorial.h"
#include "enemies/EnemyWavesManager.h"
#include "enemies/GateDamageLook.h"
#include "enemies/GateHealth.h"
#include "enemies/GoToTargetState.h"
#include "enemies/HealthBarLookAtPlayer.h"
#include "enemies/IEnemyState.h"
#include "enemies/IEnemyWave.h"
#include "enemies/OffScreenMarker.h"
#include "enemies/SimpleEnemyHealth.h"
#include "enemies/SpawnEnemiesOnAwake.h"
#include "engine/core/TypeRegistry.h"

namespace enemies {

// Abstract types and records are listed as well as components, each with a call of its own.
// IHealthBase and ITutorial are plain interfaces without a type description, so they do not
// appear.
void RegisterTypes() {
    engine::RegisterType<My::Scriptables::Container::ActiveEnemiesContainer_SO>();
    engine::RegisterType<My::Scriptables::Event::AnEnemyDieEvent>();
    engine::RegisterType<My::Characters::Enemy::ArenaEnemyTargets>();
    engine::RegisterType<My::Characters::Enemy::ChangeCenterOfMass>();
    engine::RegisterType<My::Characters::Enemy::EnemyStates>();
    engine::RegisterType<My::Characters::Enemy::Enemy>();
    engine::RegisterType<My::Characters::Enemy::EnemyAttackingState>();
    engine::RegisterType<My::Characters::Enemy::EnemyBullet>();
    engine::RegisterType<My::Characters::Enemy::EnemyHealthBase>();
    engine::RegisterType<My::Scriptables::Pooling::EnemyPooling_SO>();
    engine::RegisterType<My::Gameplay::Waves::EnemySpawnPoint>();
    engine::RegisterType<My::Gameplay::Waves::EnemySpawnPointSource>();
    engine::RegisterType<My::Characters::Enemy::EnemyTarget>();
    engine::RegisterType<My::Scriptables::Container::EnemyTargetsContainer_SO>();
    engine::RegisterType<My::Gameplay::Waves::EnemyWaveCondition_Quantity_Random::Settings>();
    engine::RegisterType<My::Gameplay::Waves::EnemyWaveCondition_Quantity_Random>();
    // This Settings belongs to the namespace itself, while the one two lines up is nested in
    // EnemyWaveCondition_Quantity_Random; they are distinct types and both need a call.
    engine::RegisterType<My::Gameplay::Waves::Settings>();
    engine::RegisterType<My::Gameplay::Waves::EnemyWaveCondition_Quantity_Sequantial>();
    engine::RegisterType<My::Gameplay::Waves::EnemyWaveCondition_Timer>();
    engine::RegisterType<My::Gameplay::Waves::EnemyWaveMainMechanichTutorial>();
    engine::RegisterType<My::Gameplay::Waves::EnemyWavesManager>();
    engine::RegisterType<My::Characters::Enemy::GateDamageStage>();
    engine::RegisterType<My::Characters::Enemy::GateDamageLook>();
    engine::RegisterType<My::Characters::Enemy::GateHealth>();
    engine::RegisterType<My::Characters::Enemy::GoToTargetState>();
    engine::RegisterType<My::Characters::Enemy::HealthBarLookAtPlayer>();
    // Comes after GoToTargetState, which names it as its base, so a type's place in this list says
    // nothing about inheritance.
    engine::RegisterType<My::Characters::Enemy::IEnemyState>();
    engine::RegisterType<My::Gameplay::Waves::IEnemyWave>();
    engine::RegisterType<My::Characters::Enemy::OffScreenMarker>();
    // A record rather than a component: SimpleEnemyHealth holds one by value in its dieEffects
    // field.
    engine::RegisterType<My::Characters::Enemy::DieEffect>();
    engine::RegisterType<My::Characters::Enemy::SimpleEnemyHealth>();
    engine::RegisterType<My::Core::Pooling::SpawnEnemiesOnAwake>();
}

} // namespace enemies
