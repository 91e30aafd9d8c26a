// The pool of one hero kind: heroes are made from its template before play, handed out placed,
// coloured and registered among the live heroes, and taken back inactive under the pool's
// parent. It also keeps the kind's claimed count in the stored preferences, under the pool's
// own name followed by "ClaimedCount".
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefQueue.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>

namespace engine {
class Material;
}

namespace My::Characters::Hero {
class SingleSuperhero;
}

namespace My::Scriptables::Container {
class ActiveHerosContainer_SO;
}

namespace My::Scriptables::Pooling {

class SuperHeroPooling_SO : public engine::Asset {
    HG_REFLECTED(SuperHeroPooling_SO);

public:
    using SingleSuperhero = Characters::Hero::SingleSuperhero;
    static constexpr const char* CLAIMEDCOUNT = "ClaimedCount";
    static constexpr int32_t kGrowth = 5;

    // The kind two heroes of this kind merge into; none for the strongest kind.
    engine::Ref<SuperHeroPooling_SO> mergedVariant;
    // Where this pool's heroes live: the entity given to the last Spawn.
    engine::Ref<engine::Entity> parent;

    // Keeps `parent`, then makes `quantity` heroes under it, each inactive and queued.
    void Spawn(int32_t quantity, engine::Entity* parent);
    // The oldest idle hero, active at `pos`, live, recoloured and free to merge. Without a
    // material the hero stays out (active and live) and a null-reference error is raised.
    SingleSuperhero& PutOff(const engine::Vec3& pos, const engine::Quat& rot,
                            engine::Material* material);
    // Inactive, queued, no longer live, and back under `parent`.
    void PutIn(SingleSuperhero& setntHero);
    void SetParent(SingleSuperhero& setntHero);
    void Clear() { heroes.Clear(); }
    // Forgets only the queued heroes under `filler`: what a spawner empties when it goes,
    // leaving what another level's spawner made in the same frame.
    void Clear(const engine::Entity& filler);

    int32_t ClaimedCount() const;
    void SetClaimedCount(int32_t value);
    const std::string& ClaimedCountKey() const;

    size_t queued() const { return heroes.size(); }
    const engine::TemplateRef& template_() const { return superHeroTemplate; }
    Container::ActiveHerosContainer_SO& container() const;

private:
    engine::RefQueue<SingleSuperhero> heroes;
    engine::TemplateRef superHeroTemplate;
    engine::Ref<Container::ActiveHerosContainer_SO> activeHerosContainer;
    mutable std::string claimedKeyName_, claimedKey_;
};

} // namespace My::Scriptables::Pooling
