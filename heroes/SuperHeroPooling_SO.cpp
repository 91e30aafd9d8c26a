/*
 * Reuses hero entities through a queue instead of making one for each request. Spawn fills the
 * queue by way of PutIn, PutOff takes a hero from it and adds it to the live container, and PutIn
 * reverses both steps. Spawn should run first with the wanted parent, because later growth and
 * each return use the stored one. The claimed count is independent of the queue and lives in the
 * preferences.
 */
#include "heroes/SuperHeroPooling_SO.h"

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "framework/StoredKeys.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"

using My::Characters::Hero::SingleSuperhero;
using My::Scriptables::Pooling::SuperHeroPooling_SO;

HG_ASSET(My::Scriptables::Pooling::SuperHeroPooling_SO) {
    t.Field("superHeroTemplate", &SuperHeroPooling_SO::superHeroTemplate);
    t.Field("mergedVariant", &SuperHeroPooling_SO::mergedVariant);
    t.Field("activeHerosContainer", &SuperHeroPooling_SO::activeHerosContainer);
}

namespace My::Scriptables::Pooling {

// Ties the suffix in StoredKeys to the constant of this class: changing only one of them stops the
// build.
static_assert(StoredKeys::ClaimedCountSuffix == SuperHeroPooling_SO::CLAIMEDCOUNT);

void SuperHeroPooling_SO::Spawn(int32_t quantity, engine::Entity* sentParent) {
    parent = sentParent;
    engine::World& world = engine::World::Current();
    for (int32_t i = 0; i < quantity; ++i) {
        engine::Ref<engine::Entity> e =
            engine::TemplateInstantiator::Instantiate(world, superHeroTemplate.get(), parent.Get());
        auto* hero = e->GetComponent<SingleSuperhero>();
        // The entity is destroyed before the error is raised, or it would stay behind under the
        // parent. Heroes made in earlier turns of the loop remain queued.
        if (!hero) {
            world.DestroyImmediate(*e);
            throw engine::InvalidOperationError("The template \"" + superHeroTemplate.name() +
                                                "\" of " + name() + " has no hero on its root");
        }
        PutIn(*hero);
    }
}

SingleSuperhero& SuperHeroPooling_SO::PutOff(const engine::Vec3& pos, const engine::Quat& rot,
                                             engine::Material* material) {
    // Grows while one hero is still queued: 1 becomes 6 and leaves 5 after the pop, 0 becomes 5
    // and leaves 4.
    if (heroes.size() <= 1) Spawn(kGrowth, parent.Get());
    SingleSuperhero& hero = *heroes.Pop();
    // Placed before activation, so the hero does not come alive at its old position.
    hero.transform().SetPositionAndRotation(pos, rot);
    hero.entity().SetActive(true);
    activeHerosContainer->Add(hero);
    // No material object to take a name from: "null" stands in for it.
    if (!material) throw engine::NullReferenceError(name() + " null is not sent ");
    hero.superHeroBullet->ChangeMaterial(material);
    hero.IsMerging = false;
    return hero;
}

void SuperHeroPooling_SO::PutIn(SingleSuperhero& setntHero) {
    setntHero.entity().SetActive(false);
    heroes.Push(&setntHero);
    // New heroes from Spawn also pass here without PutOff having added them, so Remove has to
    // accept a hero that is not in the container.
    activeHerosContainer->Remove(setntHero);
    SetParent(setntHero);
}

void SuperHeroPooling_SO::Clear(const engine::Entity& filler) {
    // The null test comes first because the parent check goes through the pointer; empty entries
    // are dropped along with the filler's heroes.
    heroes.RemoveIf(
        [&filler](const SingleSuperhero* h) { return !h || h->entity().IsChildOf(filler); });
}

void SuperHeroPooling_SO::SetParent(SingleSuperhero& setntHero) {
    setntHero.entity().SetParent(parent.Get());
}

Container::ActiveHerosContainer_SO& SuperHeroPooling_SO::container() const {
    return *activeHerosContainer;
}

// Returns a reference to the cached string, so a rename followed by another call changes the text
// an earlier caller still refers to.
const std::string& SuperHeroPooling_SO::ClaimedCountKey() const {
    // Read while heroes are claimed mid-level: built again only when the pool is renamed.
    if (claimedKeyName_ != name() || claimedKey_.empty()) {
        claimedKeyName_ = name();
        claimedKey_ = StoredKeys::ClaimedCount(name());
    }
    return claimedKey_;
}

int32_t SuperHeroPooling_SO::ClaimedCount() const {
    return engine::Prefs::Current().GetInt(ClaimedCountKey(), 0);
}

void SuperHeroPooling_SO::SetClaimedCount(int32_t value) {
    engine::Prefs::Current().SetInt(ClaimedCountKey(), value);
}

} // namespace My::Scriptables::Pooling
