/*
 * Turns each added amount into a flight of pooled coins and counts it into the shown number as the
 * coins land. The money event reaches AnimatedFlyCoin, which splits the amount with Plan, takes
 * coins and builds a tween sequence for each; CoinArrived then adds that coin's share, and
 * FlightEnded returns the coins to the pool. Flights can overlap: each keeps its own plan, coins
 * and punch, while the pool and the shown number are shared.
 */
#include "ui/coins/FlyMoneyView.h"

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/MoneyHandler.h"
#include "services/MyVibration.h"
#include "ui/coins/CounterPunch.h"

#include <algorithm>
#include <cmath>
#include <string>

HG_COMPONENT(UI::FlyMoneyView) {
    using UI::FlyMoneyView;
    t.Field("viewMoneyText", &FlyMoneyView::viewMoneyText);
    t.Field("coinEndFlyPoint", &FlyMoneyView::coinEndFlyPoint);
    t.Field("coinTemplate", &FlyMoneyView::coinTemplate);
    t.Field("spawnCoinParent", &FlyMoneyView::spawnCoinParent);
    t.Field("activateWithWindow", &FlyMoneyView::activateWithWindow);
    t.Field("canvasGroupBased", &FlyMoneyView::canvasGroupBased);
    t.Field("maxSpawnCoinCount", &FlyMoneyView::maxSpawnCoinCount);
    t.Field("minAddedMoneyValuePerCoin", &FlyMoneyView::minAddedMoneyValuePerCoin);
    t.Field("randomSpawnXOffset", &FlyMoneyView::randomSpawnXOffset);
    t.Field("randomSpawnYOffset", &FlyMoneyView::randomSpawnYOffset);
}

namespace UI {

using engine::Ease;
using engine::Entity;
using engine::Ref;
namespace Tweens = engine::Tweens;

// The last coin takes the remainder, so the shares add up to exactly the value. With a cap of 15
// and 10 per coin, 25 gives three coins worth 8, 8 and 9, while 200 hits the cap: fourteen coins
// worth 13 and a last one worth 18.
FlyMoneyView::FlightPlan FlyMoneyView::Plan(int value, int maxSpawnCoinCount,
                                            int minAddedMoneyValuePerCoin) {
    FlightPlan plan;
    if (value <= 0 || maxSpawnCoinCount <= 0) return plan;
    // Divided as doubles, so a per-coin amount of 0 gives infinity and the cap wins, where an
    // integer division would be undefined.
    const double perCoin = std::ceil(double(value) / double(minAddedMoneyValuePerCoin));
    plan.coinCount = int(std::min(double(maxSpawnCoinCount), perCoin));
    if (plan.coinCount <= 0) plan.coinCount = maxSpawnCoinCount; // a per-coin amount of 0 or less
    plan.defaultIncreaseValue = int(std::floor(double(value) / double(plan.coinCount)));
    plan.lastIncreaseValue = value - plan.defaultIncreaseValue * (plan.coinCount - 1);
    return plan;
}

void FlyMoneyView::OnCreate() {
    // A negative count cast straight to size_t would ask for a huge reservation.
    _coins.reserve(size_t(std::max(0, maxSpawnCoinCount)));
    InitPool();
    if (activateWithWindow) {
        // OnDisable leaves this subscription in place, so the window's event can switch the
        // inactive entity back on.
        canvasGroupBased->OnEnableAll.Add<&FlyMoneyView::SetActive>(this);
        entity().SetActive(false);
    }
}

void FlyMoneyView::OnEnable() {
    // Read afresh, so money added while the view was disabled is included. From here on the number
    // moves only as coins land.
    _currentMoneyViewValue = MoneyHandler::MoneyData().Value();
    Show();
    MoneyHandler::OnValueAdded.Add<&FlyMoneyView::AnimatedFlyCoin>(this);
}

void FlyMoneyView::OnDisable() {
    MoneyHandler::OnValueAdded.Remove<&FlyMoneyView::AnimatedFlyCoin>(this);
}

void FlyMoneyView::SetActive(bool value) {
    entity().SetActive(value);
}

void FlyMoneyView::InitPool() {
    for (int i = 0; i < maxSpawnCoinCount; ++i)
        CreateCoin();
}

void FlyMoneyView::CreateCoin() {
    Ref<Entity> coin = engine::Instantiate(coinTemplate, spawnCoinParent.Get());
    coin->SetActive(false);
    _coins.push_back(coin);
}

// An empty pool grows by one coin. A reference that no longer leads to a coin is dropped and the
// next one is tried.
Ref<Entity> FlyMoneyView::TakeCoin() {
    while (true) {
        if (_coins.empty()) CreateCoin();
        Ref<Entity> coin = _coins.back();
        _coins.pop_back();
        if (coin) return coin;
    }
}

// Reuses a finished record first, so the list grows no longer than the greatest number of flights
// that ran at once.
FlyMoneyView::Flight& FlyMoneyView::FreeFlight() {
    for (auto& f : flights_)
        if (!f->running) return *f;
    flights_.push_back(std::make_unique<Flight>());
    return *flights_.back();
}

void FlyMoneyView::AnimatedFlyCoin(int value) {
    const FlightPlan plan = Plan(value, maxSpawnCoinCount, minAddedMoneyValuePerCoin);
    if (plan.coinCount == 0) return;

    Flight& flight = FreeFlight();
    flight.plan = plan;
    flight.running = true;
    flight.endFlySequence = engine::Sequence(); // a new flight does not stop an earlier punch
    flight.flyCoinsTemp.clear();
    flight.flyCoinsTemp.reserve(size_t(plan.coinCount));

    const engine::Vec3 end = coinEndFlyPoint->transform().position();
    engine::Sequence all = Tweens::NewSequence();
    for (int index = 0; index < plan.coinCount; ++index) {
        Ref<Entity> coin = TakeCoin();
        engine::Transform& t = coin->transform();
        // A coin back in the pool may still be shrinking from its last arrival.
        Tweens::Kill(t);
        // FlightEnded puts returned coins at local zero, so for them this is the parent's
        // position, and the random offset spreads the burst around it.
        const engine::Vec3 taken = t.position();
        flight.flyCoinsTemp.push_back(coin);
        coin->SetActive(true);
        t.SetLocalScale(engine::Vec3(0));
        t.SetLocalPosition(engine::Vec3(0));
        const float dx = engine::Random::Range(randomSpawnXOffset.x, randomSpawnXOffset.y);
        const float dy = engine::Random::Range(randomSpawnYOffset.x, randomSpawnYOffset.y);
        t.SetPosition(taken + engine::Vec3(dx, dy, 0));

        Flight* f = &flight;
        engine::Sequence s = Tweens::NewSequence();
        // The move is joined to the growth, so both start after the delay. A coin therefore lands
        // 0.7 to 1.0 seconds after the flight begins.
        s.AppendInterval(engine::Random::Range(kMinDelay, kMaxDelay))
            .Append(Tweens::Scale(t, 1.0f, kGrowDuration).SetEase(Ease::OutCirc))
            .Join(Tweens::Move(t, end, kFlyDuration).SetEase(Ease::InBack));
        s.OnComplete(engine::TweenCallback([this, f, index] { CoinArrived(*f, index); }, this));
        // Inserted at time 0 so the coins fly side by side; the outer sequence ends with the
        // slowest of them.
        all.Insert(0, s);
    }
    Flight* f = &flight;
    all.OnComplete(engine::TweenCallback([this, f] { FlightEnded(*f); }, this));
}

void FlyMoneyView::CoinArrived(Flight& flight, int index) {
    // A coin destroyed in flight skips the shrink, but its share is still counted below, so the
    // number reaches the full amount.
    if (Ref<Entity> coin = flight.flyCoinsTemp[size_t(index)]) {
        // The shrink runs outside the flight's sequence and can outlast it, so its callback holds
        // its own reference and does not read flyCoinsTemp, which FlightEnded clears.
        Tweens::Scale(coin->transform(), 0.0f, kShrinkDuration)
            .SetEase(Ease::InCirc)
            .OnComplete(engine::TweenCallback([coin] {
                if (coin) coin->SetActive(false);
            }));
    }
    _currentMoneyViewValue += index == flight.plan.coinCount - 1 ? flight.plan.lastIncreaseValue
                                                                 : flight.plan.defaultIncreaseValue;
    Show();
    CounterPunch::Play(coinEndFlyPoint->transform(), flight.endFlySequence);
    Brackenfold::MyVibration::Haptic(Brackenfold::MyHapticTypes::LightImpact);
    OnCoinArrived.Invoke();
}

void FlyMoneyView::FlightEnded(Flight& flight) {
    for (Ref<Entity>& coin : flight.flyCoinsTemp) {
        if (!coin) continue;
        coin->SetActive(false);
        coin->transform().SetLocalPosition(engine::Vec3(0));
        _coins.push_back(coin);
    }
    flight.flyCoinsTemp.clear();
    // Hands the record back to FreeFlight, so it comes after the coins have been returned.
    flight.running = false;
}

void FlyMoneyView::Show() {
    viewMoneyText->SetText(std::to_string(_currentMoneyViewValue));
}

} // namespace UI
