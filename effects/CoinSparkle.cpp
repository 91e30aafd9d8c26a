/*
 * Stays subscribed to the coin view's counted event from creation to destruction and answers each
 * event with a burst at the world point that lies under the coin icon on screen.
 */
#include "effects/CoinSparkle.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainCamera.h"
#include "ui/coins/FlyMoneyView.h"

HG_COMPONENT(Effects::CoinSparkle) {
    using Effects::CoinSparkle;
    t.Field("rewardView", &CoinSparkle::rewardView);
    t.Field("sparkle", &CoinSparkle::sparkle);
    t.Field("perCoin", &CoinSparkle::perCoin);
    t.Field("distance", &CoinSparkle::distance);
}

namespace Effects {

void CoinSparkle::OnCreate() {
    view_ = rewardView->GetComponent<UI::FlyMoneyView>();
    // Fails at creation, naming both entities, instead of leaving a component that silently does
    // nothing.
    if (!view_)
        throw engine::NullReferenceError("CoinSparkle on '" + entityName() + "': '" +
                                         rewardView->name() + "' has no FlyMoneyView");
    view_->OnCoinCounted.Add<&CoinSparkle::Arrived>(this);
}

void CoinSparkle::OnDestroy() {
    // The view may be gone first, in which case there is nothing left to unsubscribe from.
    if (UI::FlyMoneyView* v = view_.Get()) v->OnCoinCounted.Remove<&CoinSparkle::Arrived>(this);
}

void CoinSparkle::Arrived() {
    engine::ParticleSystem* ps = sparkle.Get();
    const engine::Camera* cam = MainCamera::instanceCamera.Get();
    const engine::Entity* icon = view_ ? view_->endFlyPoint() : nullptr;
    if (!ps || !cam || !icon || !isActiveAndEnabled()) return;
    const auto* rect = icon->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->screenRect();
    // Aims at the middle of the icon: a rect at x = 100 with width 40 gives 120.
    ps->EmitAt(cam->ScreenToWorldPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, distance}),
               perCoin);
}

} // namespace Effects
