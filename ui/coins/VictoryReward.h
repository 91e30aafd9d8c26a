// The coins of a won level: while the victory window is shown the bonus dial sweeps; stopping
// it (or pressing continue, which stops it where it stands) grants the level's base reward
// times the dial's multiplier, rounded down, through MoneyHandler.AddMoney, and stores the new
// balance at once. Once per win.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class LevelManager;
namespace engine {
class Entity;
class Text;
} // namespace engine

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
    void ShowMultiplier(float multiplier);
    void ShowLine(const std::string& format, float multiplier, int result);
    int CurrentBaseReward() const;

    engine::Ref<VictoryWindow> victoryWindow;
    engine::Ref<MultiplierBonusPanel> multiplierBonusPanel;
    engine::Ref<LevelManager> levelManager;
    // What the player reads of it (each may be left out): the line showing the base reward
    // times the dial's value ({0} base, {1} multiplier, {2} result), and the stop control,
    // which goes away once the dial has stopped.
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Entity> stopButton;
    std::string sweepFormat = "{0} x {1}";
    std::string resultFormat = "{0} x {1} = {2}";

    bool awaiting_ = false;
    int baseReward_ = kDefaultBaseReward;
    int lastReward_ = 0;
};

} // namespace UI
