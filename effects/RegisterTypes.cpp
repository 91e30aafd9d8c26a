/*
 * Makes the nine effect classes known to the engine's type registry, one call for each.
 */
#include "effects/RegisterTypes.h"

#include "effects/CameraShake.h"
#include "effects/CoinSparkle.h"
#include "effects/DamageNumbers.h"
#include "effects/EnemyHealthBars.h"
#include "effects/EnemyHitEffects.h"
#include "effects/HitFlashes.h"
#include "effects/LaunchTrails.h"
#include "effects/MergeEffects.h"
#include "effects/WinConfetti.h"
#include "engine/core/TypeRegistry.h"

namespace effects {

// The lowercase namespace is distinct from Effects, where the classes live, hence the qualified
// names. An effect to be registered as well gets a line here and its header above.
void RegisterTypes() {
    engine::RegisterType<Effects::CameraShake>();
    engine::RegisterType<Effects::CoinSparkle>();
    engine::RegisterType<Effects::DamageNumbers>();
    engine::RegisterType<Effects::EnemyHealthBars>();
    engine::RegisterType<Effects::EnemyHitEffects>();
    engine::RegisterType<Effects::HitFlashes>();
    engine::RegisterType<Effects::LaunchTrails>();
    engine::RegisterType<Effects::MergeEffects>();
    engine::RegisterType<Effects::WinConfetti>();
}

} // namespace effects
