// EnemyHealthBars: a small bar over each struck enemy showing what is left of its health. Bars
// come from `barTemplate` (a world-space canvas with a slider from 0 to 1), made up front in a
// pool of `poolSize`; an enemy keeps its bar until it dies or leaves the field, and with every
// bar taken the one hit longest ago moves to the new enemy. Bars follow their enemies and face
// the main camera. Reachable through `instance`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/ui/Slider.h"

#include <cstdint>
#include <vector>

namespace My::Characters::Enemy {
class SimpleEnemyHealth;
}

namespace Effects {

class EnemyHealthBars : public engine::Component {
public:
    using Health = My::Characters::Enemy::SimpleEnemyHealth;
    static engine::Static<engine::Ref<EnemyHealthBars>> instance;

    engine::TemplateRef barTemplate;
    int poolSize = 16;

    // The enemy of `health` was hit: shows (or refreshes) its bar `height` metres above it.
    void Track(Health& health, float height);

    // For tests and tools: bars shown, and the shown fraction of an enemy's bar (-1: none).
    int shownCount() const;
    float ShownFraction(const Health& health) const;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Bar {
        engine::Ref<engine::Entity> entity;
        engine::Ref<engine::Slider> slider;
        engine::Ref<Health> health;
        float height = 0;
        uint64_t lastHit = 0;
    };
    // False when the bar's enemy is gone, dead or off the field (the bar is then hidden).
    bool Follow(Bar& bar);
    void Release(Bar& bar);

    std::vector<Bar> bars_;
    uint64_t hits_ = 0;
};

} // namespace Effects
