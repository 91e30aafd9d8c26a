/*
 * Replaces a merged pair with one hero from the pool that the pair's own pool names as its merged
 * variant. Merge takes the hero out, makes it grow and move, and only then announces it.
 */
#include "heroes/SuperHeroMerger.h"

#include "engine/core/Transform.h"
#include "engine/sdk/HapticsLibrary.h"
#include "engine/tween/Tweens.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "services/Vibrations.h"

using My::Scriptables::Managers::SuperHeroMerger;

HG_ASSET(My::Scriptables::Managers::SuperHeroMerger) {
    t.Field("OnMerge", &SuperHeroMerger::OnMerge);
}

namespace My::Scriptables::Managers {

void SuperHeroMerger::Merge(const engine::Vec3& pos, const engine::Quat& rot,
                            Pooling::SuperHeroPooling_SO* commonSuperHeroPooling,
                            const engine::Vec3& velocity, engine::Material* material) {
    if (!commonSuperHeroPooling || !commonSuperHeroPooling->mergedVariant) return;
    Characters::Hero::SingleSuperhero& h =
        commonSuperHeroPooling->mergedVariant->PutOff(pos, rot, material);
    // PutOff leaves the scale alone, so it is zeroed here and the tween brings it to 1 over 0.25
    // seconds.
    h.transform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(h.transform(), 1.0f, kGrowSeconds);
    h.superHeroBullet->rigidbodyComponent->SetVelocity(velocity);
    // Stored before OnMerge is raised, since its listeners read lastMerged().
    lastMerged_ = h;
    OnMerge.Invoke();
    Container::Vibrations::Vibrate(engine::sdk::HapticType::LightImpact);
}

} // namespace My::Scriptables::Managers
