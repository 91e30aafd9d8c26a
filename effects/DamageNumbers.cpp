/*
 * Runs a fixed ring of labels that are created once and reused. OnCreate records each label's
 * scale and text alphas, which Place later takes as the base for the pop and the fade. Show fills
 * the next slot and places it at once; OnUpdate ages the live labels and hides those whose time is
 * up. Place computes position, scale and alpha from the age and the stored start values, so no
 * error builds up between frames.
 */
#include "effects/DamageNumbers.h"

#include "engine/core/Entity.h"
#include "engine/core/Static.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiPointerRouter.h"
#include "flow/MainCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

HG_COMPONENT(Effects::DamageNumbers) {
    using Effects::DamageNumbers;
    t.Field("numberTemplate", &DamageNumbers::numberTemplate);
    t.Field("poolSize", &DamageNumbers::poolSize);
    t.Field("seconds", &DamageNumbers::seconds);
    t.Field("rise", &DamageNumbers::rise);
    t.Field("spread", &DamageNumbers::spread);
    t.Field("popScale", &DamageNumbers::popScale);
    t.Field("popSeconds", &DamageNumbers::popSeconds);
    t.Field("fadeFrom", &DamageNumbers::fadeFrom);
    t.Field("randomSeed", &DamageNumbers::randomSeed);
}

namespace Effects {

engine::Static<engine::Ref<DamageNumbers>> DamageNumbers::instance;

void DamageNumbers::OnCreate() {
    instance = this;
    rng_.Seed(randomSeed);
    // A negative pool size counts as zero. Show then returns early, before it would index the
    // empty pool or take a remainder by zero.
    labels_.resize(static_cast<size_t>(std::max(poolSize, 0)));
    // Each is a canvas of its own; they may all show at once.
    world().System<engine::UiPointerRouter>().ReserveCanvases(labels_.size());
    std::vector<engine::Text*> texts;
    for (Label& label : labels_) {
        engine::Ref<engine::Entity> e = engine::Instantiate(numberTemplate, &entity());
        e->SetCosmetic(true);
        texts.clear();
        e->GetComponentsInChildren(texts, true);
        for (engine::Text* t : texts) {
            // Texts beyond the first four keep the wording and colour of the template.
            if (label.textCount == kTexts) break;
            label.texts[label.textCount] = t;
            // The template's own alpha is kept so that a text designed at 0.5 fades from 0.5 and
            // not from 1.
            label.alphas[label.textCount] = t->color.a;
            ++label.textCount;
        }
        label.entity = e;
        label.scale = e->transform().localScale();
        e->SetActive(false);
    }
}

void DamageNumbers::OnDisable() {
    for (Label& label : labels_)
        Hide(label);
}

void DamageNumbers::Show(const engine::Vec3& at, float amount) {
    // Written as a negated comparison so that NaN is rejected too. The limit matches the rounding
    // below: 0.5 becomes 1, so a label does not read 0.
    if (labels_.empty() || !isActiveAndEnabled() || !(amount >= 0.5f)) return;
    Label& label = labels_[next_];
    latest_ = next_;
    // Slots are handed out in turn, so the next one is the one used longest ago; if it is still
    // live, it simply starts over.
    next_ = (next_ + 1) % labels_.size();
    engine::Entity* e = label.entity.Get();
    if (!e) return;
    const std::string text = std::to_string(static_cast<long>(std::lround(amount)));
    for (size_t i = 0; i < label.textCount; ++i)
        if (engine::Text* t = label.texts[i].Get()) t->text = text;
    label.from = at;
    const float angle = rng_.Range(0.0f, 6.2831853f);
    const float reach = rng_.Range(0.0f, spread);
    label.drift = engine::Vec3(std::cos(angle) * reach, 0, std::sin(angle) * reach);
    label.age = 0;
    label.live = true;
    e->SetActive(true);
    // The rotation is taken once, here; a label does not turn with the camera afterwards.
    if (const engine::Camera* cam = MainCamera::instanceCamera.Get())
        e->transform().SetRotation(cam->transform().rotation());
    Place(label);
}

void DamageNumbers::OnUpdate() {
    const float dt = world().time().deltaTime;
    for (Label& label : labels_) {
        if (!label.live) continue;
        label.age += dt;
        // Must come before Place, which uses the entity without checking it.
        if (!(label.age < seconds) || !label.entity) {
            Hide(label);
            continue;
        }
        Place(label);
    }
}

void DamageNumbers::Place(Label& label) {
    engine::Transform& t = label.entity->transform();
    const float u = seconds > 0 ? std::clamp(label.age / seconds, 0.0f, 1.0f) : 1.0f;
    // Fast at first, then slowing: at half its life a label has covered 0.75 of its rise and
    // drift.
    const float eased = 1 - (1 - u) * (1 - u);
    t.SetPosition(label.from + label.drift * eased + engine::Vec3(0, rise * eased, 0));
    const float pop = popSeconds > 0 ? std::clamp(label.age / popSeconds, 0.0f, 1.0f) : 1.0f;
    // With popScale 1.5 and popSeconds 0.12, the factor is 1.5 at the start, 1.25 at 0.06 s and 1
    // from 0.12 s on.
    t.SetLocalScale(label.scale * (popScale + (1 - popScale) * pop));
    // With fadeFrom 0.5, a label at 0.75 of its life is at half its alpha. The test for 1 or more
    // avoids dividing by zero.
    const float fade =
        u <= fadeFrom || fadeFrom >= 1 ? 1.0f : std::max(0.0f, 1 - (u - fadeFrom) / (1 - fadeFrom));
    for (size_t i = 0; i < label.textCount; ++i)
        if (engine::Text* text = label.texts[i].Get()) text->color.a = label.alphas[i] * fade;
}

void DamageNumbers::Hide(Label& label) {
    label.live = false;
    if (engine::Entity* e = label.entity.Get()) e->SetActive(false);
}

int DamageNumbers::shownCount() const {
    return static_cast<int>(
        std::count_if(labels_.begin(), labels_.end(), [](const Label& l) { return l.live; }));
}

const engine::Text* DamageNumbers::latest() const {
    // latest_ starts at SIZE_MAX, so this is null before the first Show. It is not reset on
    // hiding, so the label returned may already be off screen.
    if (latest_ >= labels_.size() || labels_[latest_].textCount == 0) return nullptr;
    return labels_[latest_].texts[0].Get();
}

} // namespace Effects
