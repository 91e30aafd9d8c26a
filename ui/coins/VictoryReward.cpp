#include "ui/coins/VictoryReward.h"

#include "engine/prefs/Prefs.h"
#include "flow/CostomLevelManager.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "framework/MoneyHandler.h"
#include "ui/buttons/MyButton.h"
#include "ui/coins/MultiplierBonusPanel.h"
#include "ui/windows/VictoryWindow.h"

#include <climits>
#include <cmath>

HG_COMPONENT(UI::VictoryReward) {
    using UI::VictoryReward;
    t.Field("victoryWindow", &VictoryReward::victoryWindow);
    t.Field("multiplierBonusPanel", &VictoryReward::multiplierBonusPanel);
    t.Field("levelManager", &VictoryReward::levelManager);
}

namespace UI {

int VictoryReward::Reward(int baseReward, float multiplier) {
    const double r = std::floor(double(baseReward) * double(multiplier));
    // A negative or absurd multiplier must not take coins away or wrap the balance.
    if (!(r > 0)) return 0;
    return r >= double(INT_MAX) ? INT_MAX : int(r);
}

void VictoryReward::OnCreate() {
    victoryWindow->OnEnableAll.Add<&VictoryReward::WindowShown>(this);
    multiplierBonusPanel->OnGetFinalMultiplyValue.Add<&VictoryReward::FinalMultiplier>(this);
    // Added at creation, before the main controller's continue handler (added before its first
    // frame) saves the balance, so the reward is in the saved balance.
    victoryWindow->ContinueButton().OnClick.AddListener<&VictoryReward::Continue>(this);
}

void VictoryReward::OnDestroy() {
    if (VictoryWindow* w = victoryWindow.Get()) {
        w->OnEnableAll.Remove<&VictoryReward::WindowShown>(this);
        w->ContinueButton().OnClick.RemoveListener<&VictoryReward::Continue>(this);
    }
    if (MultiplierBonusPanel* p = multiplierBonusPanel.Get())
        p->OnGetFinalMultiplyValue.Remove<&VictoryReward::FinalMultiplier>(this);
}

void VictoryReward::WindowShown(bool shown) {
    awaiting_ = false;
    if (!shown) return;
    baseReward_ = CurrentBaseReward();
    // The sweep that ran while the window was hidden ends here without granting anything.
    multiplierBonusPanel->StopMovePointer();
    awaiting_ = true;
    multiplierBonusPanel->StartMovePointer();
}

int VictoryReward::CurrentBaseReward() const {
    if (LevelManager* manager = levelManager.Get())
        if (Level* level = manager->CurrentLevel().Get())
            if (auto* front = level->entity().GetComponentInChildren<CostomLevelManager>(true))
                return front->baseReward;
    return kDefaultBaseReward;
}

void VictoryReward::FinalMultiplier(float multiplier) {
    if (!awaiting_) return;
    awaiting_ = false;
    lastReward_ = Reward(baseReward_, multiplier);
    MoneyHandler::AddMoney(lastReward_);
    // Stored and flushed now: the player may quit, or the game crash, long before continue.
    MoneyHandler::SaveMoneyData();
    engine::Prefs::Current().Save();
}

void VictoryReward::Continue() {
    if (awaiting_) multiplierBonusPanel->StopMovePointer();
}

} // namespace UI
