/*
 * Lends a fixed pool of slider bars to enemies as they are hit. Track picks a bar and ties it to
 * the enemy's health; from then on OnUpdate has Follow keep it above the enemy with the right
 * fill, and Release takes it back once the enemy is dead, disabled or below 1 health. An empty
 * health reference is what marks a bar as free.
 */
#include "effects/EnemyHealthBars.h"

#include "enemies/SimpleEnemyHealth.h"
#include "engine/core/Entity.h"
#include "engine/core/Static.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiPointerRouter.h"
#include "flow/MainCamera.h"

#include <algorithm>

HG_COMPONENT(Effects::EnemyHealthBars) {
    using Effects::EnemyHealthBars;
    t.Field("barTemplate", &EnemyHealthBars::barTemplate);
    t.Field("poolSize", &EnemyHealthBars::poolSize);
}

namespace Effects {

engine::Static<engine::Ref<EnemyHealthBars>> EnemyHealthBars::instance;

void EnemyHealthBars::OnCreate() {
    instance = this;
    bars_.resize(static_cast<size_t>(std::max(poolSize, 0)));
    // Each is a canvas of its own; they may all show at once.
    world().System<engine::UiPointerRouter>().ReserveCanvases(bars_.size());
    for (Bar& bar : bars_) {
        engine::Ref<engine::Entity> e = engine::Instantiate(barTemplate, &entity());
        e->SetCosmetic(true);
        bar.entity = e;
        bar.slider = e->GetComponentInChildren<engine::Slider>(true);
        e->SetActive(false);
    }
}

void EnemyHealthBars::OnDisable() {
    for (Bar& bar : bars_)
        Release(bar);
}

void EnemyHealthBars::Track(Health& health, float height) {
    if (bars_.empty() || !isActiveAndEnabled()) return;
    Bar* chosen = nullptr;
    // The bar already tied to this enemy comes first, so one enemy does not get two. A free bar is
    // second choice.
    for (Bar& bar : bars_)
        if (bar.health.Get() == &health) chosen = &bar;
    if (!chosen)
        for (Bar& bar : bars_)
            if (!bar.health) {
                chosen = &bar;
                break;
            }
    // With no bar free, the one whose enemy was hit longest ago is taken over. lastHit comes from
    // a rising counter, so among 7, 3 and 9 the bar with 3 is chosen.
    if (!chosen)
        chosen = &*std::min_element(bars_.begin(), bars_.end(), [](const Bar& a, const Bar& b) {
            return a.lastHit < b.lastHit;
        });
    chosen->health = health;
    chosen->height = height;
    chosen->lastHit = ++hits_;
    if (engine::Entity* e = chosen->entity.Get()) {
        // Follow runs before the bar is activated, so it does not appear at its previous place. It
        // also refuses after a killing blow, and the bar goes straight back.
        if (Follow(*chosen))
            e->SetActive(true);
        else
            Release(*chosen);
    }
}

void EnemyHealthBars::OnUpdate() {
    for (Bar& bar : bars_)
        if (bar.health && !Follow(bar)) Release(bar);
}

bool EnemyHealthBars::Follow(Bar& bar) {
    const Health* health = bar.health.Get();
    engine::Entity* e = bar.entity.Get();
    // An enemy can count as alive with a fraction of a point left; below 1 its bar is hidden all
    // the same.
    if (!health || !e || !health->isAlive() || health->health() < 1.0f ||
        !health->isActiveAndEnabled())
        return false;
    engine::Transform& t = e->transform();
    t.SetPosition(health->transform().position() + engine::Vec3(0, bar.height, 0));
    if (const engine::Camera* cam = MainCamera::instanceCamera.Get())
        t.SetRotation(cam->transform().rotation());
    if (engine::Slider* s = bar.slider.Get()) {
        // Guards the division against a maximum of zero. Normally 30 of 120 gives a fill of 0.25.
        const float full = health->maxHealth > 0 ? health->maxHealth : 1.0f;
        s->SetValueWithoutNotify(std::clamp(health->health() / full, 0.0f, 1.0f));
    }
    return true;
}

void EnemyHealthBars::Release(Bar& bar) {
    bar.health.Reset();
    if (engine::Entity* e = bar.entity.Get()) e->SetActive(false);
}

int EnemyHealthBars::shownCount() const {
    return static_cast<int>(std::count_if(bars_.begin(), bars_.end(), [](const Bar& b) {
        return b.health && b.entity && b.entity->activeSelf();
    }));
}

float EnemyHealthBars::ShownFraction(const Health& health) const {
    for (const Bar& bar : bars_)
        if (bar.health.Get() == &health && bar.slider) return bar.slider->normalizedValue();
    // Tells an enemy without a bar apart from one whose bar is empty, which gives 0.
    return -1;
}

} // namespace Effects
