// The merge rule: makes the hero of the next kind where two heroes of one kind met.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Material;
}
namespace My::Scriptables::Pooling {
class SuperHeroPooling_SO;
}
namespace My::Characters::Hero {
class SingleSuperhero;
}

namespace My::Scriptables::Managers {

class SuperHeroMerger : public engine::Asset {
    HG_REFLECTED(SuperHeroMerger);

public:
    static constexpr float kGrowSeconds = 0.25f;

    // Raised after every merge.
    engine::AuthoredEvent OnMerge;

    // The hero the latest merge made (what OnMerge's listeners look at).
    const engine::Ref<Characters::Hero::SingleSuperhero>& lastMerged() const { return lastMerged_; }

    // A hero of `commonSuperHeroPooling`'s merged kind at `pos`, growing from nothing, moving
    // on with `velocity`. Nothing happens for a kind without a merged variant.
    void Merge(const engine::Vec3& pos, const engine::Quat& rot,
               Pooling::SuperHeroPooling_SO* commonSuperHeroPooling, const engine::Vec3& velocity,
               engine::Material* material);

private:
    engine::Ref<Characters::Hero::SingleSuperhero> lastMerged_;
};

} // namespace My::Scriptables::Managers
