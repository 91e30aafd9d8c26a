// DamageNumbers: small numbers that float up from where an enemy was struck and fade out. The
// labels come from `numberTemplate` (a world-space canvas with text), made up front in a pool of
// `poolSize`; with every label busy, the oldest one is taken. Each faces the main camera, rises
// `rise` metres over `seconds`, starts `popScale` times its size and settles within
// `popSeconds`, and drifts up to `spread` metres sideways (its own random numbers, from
// `randomSeed`). Reachable through `instance`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Effects {

class DamageNumbers : public engine::Component {
public:
    static engine::Static<engine::Ref<DamageNumbers>> instance;

    engine::TemplateRef numberTemplate;
    int poolSize = 16;
    float seconds = 0.8f;
    float rise = 1.0f;
    float spread = 0.3f;
    float popScale = 1.5f;
    float popSeconds = 0.12f;
    // Fraction of its life after which a label starts to fade.
    float fadeFrom = 0.5f;
    uint32_t randomSeed = 1;

    // Shows `amount`, rounded, at `at`; nothing for less than half a point.
    void Show(const engine::Vec3& at, float amount);

    // For tests and tools: labels on screen, and the text of the latest.
    int shownCount() const;
    const engine::Text* latest() const;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    static constexpr size_t kTexts = 4;
    struct Label {
        engine::Ref<engine::Entity> entity;
        std::array<engine::Ref<engine::Text>, kTexts> texts;
        std::array<float, kTexts> alphas{};
        size_t textCount = 0;
        engine::Vec3 scale{1, 1, 1};
        engine::Vec3 from{0, 0, 0};
        engine::Vec3 drift{0, 0, 0};
        float age = 0;
        bool live = false;
    };
    void Place(Label& label);
    void Hide(Label& label);

    std::vector<Label> labels_;
    size_t next_ = 0;
    size_t latest_ = SIZE_MAX;
    engine::Rng rng_;
};

} // namespace Effects
