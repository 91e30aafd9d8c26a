// The coins of a won level: while the victory window is shown the bonus dial sweeps; stopping
// it (or pressing continue, which stops it where it stands) grants the level's base reward
// times the dial's multiplier, rounded down, through MoneyHandler.AddMoney, and stores the new
// balance at once. Once per win.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class LevelManager;

namespace UI {

class MultiplierBonusPanel;
class VictoryWindow;

class VictoryReward : public engine::Component {
    HG_REFLECTED(VictoryReward);

public:
    static constexpr int kDefaultBaseReward = 50;

    static int Reward(int baseReward, float multiplier);

    bool awaitingReward() const { return awaiting_; }
    int lastReward() const { return lastReward_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void WindowShown(bool shown);
    void FinalMultiplier(float multiplier);
    void Continue();
    int CurrentBaseReward() const;

    engine::Ref<VictoryWindow> victoryWindow;
    engine::Ref<MultiplierBonusPanel> multiplierBonusPanel;
    engine::Ref<LevelManager> levelManager;

    bool awaiting_ = false;
    int baseReward_ = kDefaultBaseReward;
    int lastReward_ = 0;
};

} // namespace UI
