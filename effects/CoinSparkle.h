// CoinSparkle: each reward coin that reaches the counter sparkles there: `perCoin` particles
// of the sparkle system (one drawn over the windows) at the counter's coin icon, `distance`
// metres in front of the main camera. Listens to the coin view of the `rewardView` entity.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace UI {
class FlyMoneyView;
}

namespace Effects {

class CoinSparkle : public engine::Component {
public:
    engine::Ref<engine::Entity> rewardView;
    engine::Ref<engine::ParticleSystem> sparkle;
    int perCoin = 8;
    float distance = 8;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Arrived();

    engine::Ref<UI::FlyMoneyView> view_;
};

} // namespace Effects
