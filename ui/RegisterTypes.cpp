/*
 * Makes the listed user-interface types known to the engine's type registry, one call each,
 * grouped by folder. The fields and methods of a type are described elsewhere, in HG_COMPONENT and
 * HG_ENUM blocks such as those beside the button classes. A spawn looks a component up by the name
 * written in its data, so this has to run before data naming these types is spawned.
 */
#include "ui/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/buttons/AudioSwitchButton.h"
#include "ui/buttons/HideAllUIButton.h"
#include "ui/buttons/HideSettingsButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/buttons/SettingButton.h"
#include "ui/buttons/VibroButton.h"
#include "ui/coins/FlyMoneyView.h"
#include "ui/coins/KeyCurve.h"
#include "ui/coins/MoneyView.h"
#include "ui/coins/MultipierBonusData.h"
#include "ui/coins/MultiplierBonusPanel.h"
#include "ui/coins/VictoryReward.h"
#include "ui/input/Input_SO.h"
#include "ui/input/TouchIndicator.h"
#include "ui/privacy/PrivacyGate.h"
#include "ui/privacy/PrivacyPanel.h"
#include "ui/tutorial/MainMechanichsTutorial.h"
#include "ui/waves/OnAwakeSetTimeProgressionComponents.h"
#include "ui/waves/ProgressBarWaveDivider.h"
#include "ui/waves/TimeProgression_SO.h"
#include "ui/waves/WaveSkull.h"
#include "ui/waves/WaveUI.h"
#include "ui/windows/CanvasGroupBased.h"
#include "ui/windows/DevPanelWindow.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/HiddenDuringSecondChance.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/LosingWindowLooks.h"
#include "ui/windows/OnGetHelp.h"
#include "ui/windows/OnLooseStopState.h"
#include "ui/windows/VictoryWindow.h"

namespace ui {

// A new component in one of these groups needs its include and its line here as well as its
// HG_COMPONENT block. The lowercase ui around this function is a different namespace from the UI
// that holds many of the types, and from My::UI, so the qualifiers are needed.
void RegisterTypes() {
    // buttons
    engine::RegisterType<AudioSwitchButton::Channel>();
    engine::RegisterType<AudioSwitchButton>();
    engine::RegisterType<HideAllUIButton>();
    engine::RegisterType<HideSettingsButton>();
    // Comes after three classes derived from it, so the list does not put base types first.
    engine::RegisterType<MyButton>();
    engine::RegisterType<SettingButton>();
    engine::RegisterType<VibroButton>();

    // coins
    engine::RegisterType<UI::FlyMoneyView>();
    engine::RegisterType<UI::KeyCurve>();
    engine::RegisterType<UI::MoneyView>();
    engine::RegisterType<UI::MultipierBonusData>();
    // Nested in the panel and entered just before it, as Channel is before AudioSwitchButton.
    engine::RegisterType<UI::MultiplierBonusPanel::MoveType>();
    engine::RegisterType<UI::MultiplierBonusPanel>();
    engine::RegisterType<UI::VictoryReward>();

    // input
    engine::RegisterType<My::Scriptables::Input_SO>();
    engine::RegisterType<TouchIndicator>();

    // privacy
    engine::RegisterType<UI::PrivacyGate>();
    engine::RegisterType<UI::PrivacyPanel>();

    // tutorial
    engine::RegisterType<My::Tutorial::MainMechanichsTutorial>();

    // waves
    engine::RegisterType<My::UI::Setters::OnAwakeSetTimeProgressionComponents>();
    engine::RegisterType<My::UI::ProgressBarWaveDivider>();
    engine::RegisterType<My::Scriptables::Managers::TimeProgression_SO>();
    engine::RegisterType<My::UI::WaveSkull>();
    engine::RegisterType<My::UI::WaveUI>();

    // windows
    engine::RegisterType<UI::CanvasGroupBased>();
    engine::RegisterType<UI::DevPanelWindow>();
    engine::RegisterType<UI::GameWindow>();
    engine::RegisterType<UI::HiddenDuringSecondChance>();
    engine::RegisterType<UI::LosingWindow>();
    engine::RegisterType<UI::LosingWindowLooks>();
    // A type in the global namespace; LosingWindow also has a method of this name.
    engine::RegisterType<OnGetHelp>();
    engine::RegisterType<OnLooseStopState>();
    engine::RegisterType<UI::VictoryWindow>();
}

} // namespace ui
