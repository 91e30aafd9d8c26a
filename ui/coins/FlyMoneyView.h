// The reward animation: when money is added, a handful of coins burst out around
// `spawnCoinParent`, fly to `coinEndFlyPoint` and are counted in one by one, each arrival
// punching the end point and raising a light haptic. Coins come from a pool that only grows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "ui/windows/CanvasGroupBased.h"

#include <memory>
#include <vector>

namespace UI {

class FlyMoneyView : public engine::Component {
    HG_REFLECTED(FlyMoneyView);

public:
    static constexpr float kMinDelay = 0.1f, kMaxDelay = 0.4f;
    static constexpr float kGrowDuration = 0.2f;
    static constexpr float kFlyDuration = 0.6f;
    static constexpr float kShrinkDuration = 0.2f;

    // How one added amount is split over the coins of a flight.
    struct FlightPlan {
        int coinCount = 0;
        int defaultIncreaseValue = 0;
        int lastIncreaseValue = 0; // added by the coin with the highest index
        bool operator==(const FlightPlan&) const = default;
    };
    static FlightPlan Plan(int value, int maxSpawnCoinCount, int minAddedMoneyValuePerCoin);

    // Raised as each flying coin reaches the counter and is counted in.
    engine::Event<> OnCoinCounted;

    int maxSpawnCoinCount = 15;
    int minAddedMoneyValuePerCoin = 10;
    engine::Vec2 randomSpawnXOffset{-100, 100};
    engine::Vec2 randomSpawnYOffset{-100, 100};

    void AnimatedFlyCoin(int value);
    void SetActive(bool value);
    // Adds `maxSpawnCoinCount` more coins to the pool.
    void InitPool();

    int shownMoney() const { return _currentMoneyViewValue; }
    // Where the coins fly to.
    engine::Entity* endFlyPoint() const { return coinEndFlyPoint.Get(); }
    size_t idleCoinCount() const { return _coins.size(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Flight {
        FlightPlan plan;
        engine::Sequence endFlySequence;
        std::vector<engine::Ref<engine::Entity>> flyCoinsTemp;
        bool running = false;
    };

    Flight& FreeFlight();
    engine::Ref<engine::Entity> TakeCoin();
    void CreateCoin();
    void CoinArrived(Flight& flight, int index);
    void FlightEnded(Flight& flight);
    void Show();

    engine::Ref<engine::Text> viewMoneyText;
    engine::Ref<engine::Entity> coinEndFlyPoint;
    engine::TemplateRef coinTemplate;
    engine::Ref<engine::Entity> spawnCoinParent;
    bool activateWithWindow = false;
    engine::Ref<CanvasGroupBased> canvasGroupBased;

    std::vector<engine::Ref<engine::Entity>> _coins;
    int _currentMoneyViewValue = 0;
    // Held by pointer: tween callbacks point at them while their flight runs.
    std::vector<std::unique_ptr<Flight>> flights_;
};

} // namespace UI
