/*
 * Pays out a won level once, with awaiting_ as the gate. Showing the window reads the base reward,
 * stops the old sweep, opens the gate and restarts the dial. The dial's change events then rewrite
 * the line, and its final event pays and closes the gate. Since the dial reports a final value on
 * every stop, the gate is what keeps one win to one payment.
 */
#include "ui/coins/VictoryReward.h"

#include "engine/core/Entity.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "flow/CostomLevelManager.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "framework/MoneyHandler.h"
#include "ui/buttons/MyButton.h"
#include "ui/coins/MultiplierBonusPanel.h"
#include "ui/windows/VictoryWindow.h"

#include <climits>
#include <cmath>
#include <cstdio>

HG_COMPONENT(UI::VictoryReward) {
    using UI::VictoryReward;
    t.Field("victoryWindow", &VictoryReward::victoryWindow);
    t.Field("multiplierBonusPanel", &VictoryReward::multiplierBonusPanel);
    t.Field("levelManager", &VictoryReward::levelManager);
    t.Field("rewardText", &VictoryReward::rewardText);
    t.Field("stopButton", &VictoryReward::stopButton);
    t.Field("sweepFormat", &VictoryReward::sweepFormat);
    t.Field("resultFormat", &VictoryReward::resultFormat);
}

namespace UI {

// Rounds down: 55 times 1.5 is 82.5 and gives 82. The test is written as "not greater than zero"
// so that a NaN also ends as 0.
int VictoryReward::Reward(int baseReward, float multiplier) {
    const double r = std::floor(double(baseReward) * double(multiplier));
    // A negative or absurd multiplier must not take coins away or wrap the balance.
    if (!(r > 0)) return 0;
    // Converting a double beyond the int range is undefined, so the cap is checked before the
    // cast.
    return r >= double(INT_MAX) ? INT_MAX : int(r);
}

void VictoryReward::OnCreate() {
    victoryWindow->OnEnableAll.Add<&VictoryReward::WindowShown>(this);
    multiplierBonusPanel->OnGetFinalMultiplyValue.Add<&VictoryReward::FinalMultiplier>(this);
    multiplierBonusPanel->OnChangeMultiplyValue.Add<&VictoryReward::ShowMultiplier>(this);
    // Added at creation, before the main controller's continue handler (added before its first
    // frame) saves the balance, so the reward is in the saved balance.
    victoryWindow->ContinueButton().OnClick.AddListener<&VictoryReward::Continue>(this);
}

void VictoryReward::OnDestroy() {
    // The window and the dial may be gone before this component, so each is looked up before its
    // handlers are removed.
    if (VictoryWindow* w = victoryWindow.Get()) {
        w->OnEnableAll.Remove<&VictoryReward::WindowShown>(this);
        w->ContinueButton().OnClick.RemoveListener<&VictoryReward::Continue>(this);
    }
    if (MultiplierBonusPanel* p = multiplierBonusPanel.Get()) {
        p->OnGetFinalMultiplyValue.Remove<&VictoryReward::FinalMultiplier>(this);
        p->OnChangeMultiplyValue.Remove<&VictoryReward::ShowMultiplier>(this);
    }
}

void VictoryReward::WindowShown(bool shown) {
    // FinalMultiplier returns early while this is false, which keeps the stop below from paying.
    // Hiding the window also gives up a reward not yet taken.
    awaiting_ = false;
    if (!shown) return;
    baseReward_ = CurrentBaseReward();
    // The sweep that ran while the window was hidden ends here without granting anything.
    multiplierBonusPanel->StopMovePointer();
    // Set before the dial restarts, so that its first change event already updates the line.
    awaiting_ = true;
    if (engine::Entity* stop = stopButton.Get()) stop->SetActive(true);
    ShowLine(sweepFormat, multiplierBonusPanel->currentMultiplyValue(), 0);
    multiplierBonusPanel->StartMovePointer();
}

void VictoryReward::ShowMultiplier(float multiplier) {
    if (awaiting_) ShowLine(sweepFormat, multiplier, 0);
}

// Fills {0}, {1} and {2} and copies everything else as it stands, {3} included. With a base of 50
// and a multiplier of 2.5, "{0} x {1}" becomes "50 x 2.5".
void VictoryReward::ShowLine(const std::string& format, float multiplier, int result) {
    engine::Text* text = rewardText.Get();
    if (!text) return;
    char m[32];
    std::snprintf(m, sizeof m, "%g", static_cast<double>(multiplier));
    const std::string values[] = {std::to_string(baseReward_), m, std::to_string(result)};
    std::string line;
    for (size_t i = 0; i < format.size(); ++i) {
        // The length test comes first and keeps both look-aheads inside the string.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            format[i + 1] >= '0' && format[i + 1] <= '2') {
            line += values[format[i + 1] - '0'];
            i += 2;
        } else {
            line += format[i];
        }
    }
    text->SetText(line);
}

// A missing manager, level or component falls through to the default of 50.
int VictoryReward::CurrentBaseReward() const {
    if (LevelManager* manager = levelManager.Get())
        if (Level* level = manager->CurrentLevel().Get())
            if (auto* front = level->entity().GetComponentInChildren<CostomLevelManager>(true))
                return front->baseReward;
    return kDefaultBaseReward;
}

void VictoryReward::FinalMultiplier(float multiplier) {
    if (!awaiting_) return;
    // Closed before the money is added, so another final event raised meanwhile cannot pay again.
    awaiting_ = false;
    lastReward_ = Reward(baseReward_, multiplier);
    MoneyHandler::AddMoney(lastReward_);
    // Stored and flushed now: the player may quit, or the game crash, long before continue.
    MoneyHandler::SaveMoneyData();
    engine::Prefs::Current().Save();
    ShowLine(resultFormat, multiplier, lastReward_);
    if (engine::Entity* stop = stopButton.Get()) stop->SetActive(false);
}

void VictoryReward::Continue() {
    // The stop raises the dial's final event, so the payment runs through FinalMultiplier. If the
    // dial was stopped earlier, the reward is already paid and nothing happens.
    if (awaiting_) multiplierBonusPanel->StopMovePointer();
}

} // namespace UI
