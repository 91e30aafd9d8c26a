/*
 * Checks the game's buttons in a headless world: clicks and the interactable flag, the settings
 * panel's fades, the vibration switch, and the button that hides every window until a tap in a
 * screen corner. ButtonTest spawns a small panel whose parts refer to each other by id, clicks
 * through the toolkit's Button or through ClickButton(), and steps the clock to follow the fades.
 * HideAllTest boots the whole game instead and sends pointer input, because there the position and
 * the start of a press decide the result.
 */
#include "tests/flow/GameFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "flow/SceneUI.h"
#include "framework/Settings.h"
#include "services/Vibrations.h"
#include "ui/buttons/HideAllUIButton.h"
#include "ui/buttons/HideSettingsButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/buttons/SettingButton.h"
#include "ui/buttons/VibroButton.h"
#include "ui/windows/DevPanelWindow.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

#include <gmock/gmock.h>

namespace {

using engine::sdk::HapticCall;
using engine::sdk::HapticType;
using testing::ElementsAre;

constexpr float kDt = 1.0f / 64;

class ButtonTest : public flow_test::GameTest {
protected:
    void SetUp() override {
        // The panel starts closed: alpha 0, both touch flags off and a clear backdrop. The "#" ids
        // tie the settings button to its panel, close control and backdrop, and the vibration
        // button to its icon.
        auto root = headless.Spawn("Panel", R"({ "name": "Root", "children": [
            { "name": "Plain", "components": [ { "type": "Image" }, { "type": "Button" },
                { "type": "MyButton" } ] },
            { "name": "Settings", "components": [ { "type": "Image" }, { "type": "Button" },
                { "type": "SettingButton", "childCanvas": "#panel", "_settingsButton": "#close",
                  "backGround": "#backdrop" } ] },
            { "name": "Panel", "id": "panel", "components": [
                { "type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false } ],
              "children": [
                { "name": "Backdrop", "id": "backdrop", "components": [
                    { "type": "Image", "color": [0, 0, 0, 0] } ] },
                { "name": "Close", "id": "close", "components": [ { "type": "Image" },
                    { "type": "Button" }, { "type": "HideSettingsButton" } ] },
                { "name": "Vibro", "components": [ { "type": "Image" }, { "type": "Button" },
                    { "type": "VibroButton", "targetImage": "#icon", "onImage": "on.png",
                      "offImage": "off.png" } ] },
                { "name": "Icon", "id": "icon", "components": [ { "type": "Image" } ] } ] } ] })");
        root_ = root;
        plain = root->FindChild("Plain")->GetComponent<MyButton>();
        settings = root->FindChild("Settings")->GetComponent<SettingButton>();
        panel = root->FindChild("Panel")->GetComponent<engine::CanvasGroup>();
        engine::Entity& p = *root->FindChild("Panel");
        backdrop = p.FindChild("Backdrop")->GetComponent<engine::Image>();
        close = p.FindChild("Close")->GetComponent<HideSettingsButton>();
        vibro = p.FindChild("Vibro")->GetComponent<VibroButton>();
        icon = p.FindChild("Icon")->GetComponent<engine::Image>();
    }

    // Enters through the toolkit Button's own event, so the link from there to MyButton is tested
    // too; ClickButton() skips that link.
    static void ToolkitClick(MyButton& b) { b.GetComponent<engine::Button>()->onClick.Invoke(); }
    // Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void. On a
    // mismatch the test fails but goes on with blocksRaycasts.
    bool PanelTouchable() {
        EXPECT_EQ(panel->interactable, panel->blocksRaycasts) << "the two flags move together";
        return panel->blocksRaycasts;
    }

    engine::Ref<engine::Entity> root_;
    engine::Ref<MyButton> plain;
    engine::Ref<SettingButton> settings;
    engine::Ref<engine::CanvasGroup> panel;
    engine::Ref<engine::Image> backdrop;
    engine::Ref<HideSettingsButton> close;
    engine::Ref<VibroButton> vibro;
    engine::Ref<engine::Image> icon;
};

TEST_F(ButtonTest, AToolkitClickRaisesOnClickWhileInteractable) {
    int clicks = 0;
    plain->OnClick.listeners.Add([&] { ++clicks; });
    ToolkitClick(*plain);
    EXPECT_EQ(clicks, 1);
    plain->SetInteractable(false);
    ToolkitClick(*plain);
    EXPECT_EQ(clicks, 1);
    // The tint goes to the Image on the button's own entity, and switching the button on again has
    // to restore plain white.
    EXPECT_EQ(plain->GetComponent<engine::Image>()->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    plain->SetInteractable(true);
    ToolkitClick(*plain);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(plain->GetComponent<engine::Image>()->color, engine::Color::White());
}

// Only the base step checks the flag: subclasses still do their own part of a click.
TEST_F(ButtonTest, ANonInteractableSubclassStillDoesItsOwnStep) {
    int clicks = 0;
    settings->OnClick.listeners.Add([&] { ++clicks; });
    vibro->OnClick.listeners.Add([&] { ++clicks; });
    settings->SetInteractable(false);
    vibro->SetInteractable(false);
    ToolkitClick(*settings);
    ToolkitClick(*vibro);
    EXPECT_TRUE(settings->IsActivated());
    // One click turns vibration off, so this relies on the setting being on when the test starts.
    EXPECT_FALSE(Settings::VibrationEnabled());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TheSettingsPanelTakesTouchesOnlyOnceFullyFadedIn) {
    settings->ClickButton();
    EXPECT_TRUE(settings->IsActivated());
    // The two waits bracket the fade-in: under way at 0.15 s, finished by 0.31 s. The margins
    // matter, since 0.15 s is 9.6 steps and not a whole number.
    StepSeconds(0.15, kDt);
    EXPECT_GT(panel->alpha(), 0);
    EXPECT_FALSE(PanelTouchable());
    StepSeconds(0.16, kDt);
    EXPECT_FLOAT_EQ(panel->alpha(), 1);
    EXPECT_FLOAT_EQ(backdrop->color.a, 1);
    EXPECT_TRUE(PanelTouchable());
    // Closing: touchable until the fade-out has ended.
    close->ClickButton();
    // The state flips with the click itself, ahead of the fade that the panel still has to play.
    EXPECT_FALSE(settings->IsActivated());
    StepSeconds(0.15, kDt);
    EXPECT_TRUE(PanelTouchable());
    StepSeconds(0.16, kDt);
    EXPECT_FLOAT_EQ(panel->alpha(), 0);
    EXPECT_FLOAT_EQ(backdrop->color.a, 0);
    EXPECT_FALSE(PanelTouchable());
}

TEST_F(ButtonTest, TwoQuickClicksLeaveThePanelClosedAndUntouchable) {
    settings->ClickButton();
    StepSeconds(0.1, kDt);
    // Lands in the middle of the fade-in. If the end of that first fade still took effect, it
    // would make a closed panel touchable.
    settings->ClickButton();
    StepSeconds(0.5, kDt);
    EXPECT_FALSE(settings->IsActivated());
    EXPECT_FLOAT_EQ(panel->alpha(), 0);
    EXPECT_FALSE(PanelTouchable());
}

// A close control that merely toggled the panel would open it here.
TEST_F(ButtonTest, TheCloseControlDoesNothingWhileThePanelIsClosed) {
    close->ClickButton();
    StepSeconds(0.5, kDt);
    EXPECT_FALSE(settings->IsActivated());
    EXPECT_FLOAT_EQ(panel->alpha(), 0);
    EXPECT_FLOAT_EQ(backdrop->color.a, 0);
}

TEST_F(ButtonTest, TheVibrationSwitchFlipsStoresAndConfirmsOnlyOn) {
    // Stored before the first step and without a click, so the icon can have its picture from the
    // stored setting only.
    Settings::SetVibrationEnabled(false);
    Step();
    EXPECT_EQ(icon->sprite, "off.png") << "shows the stored state before its first frame";
    // Drops the calls recorded so far, because ElementsAre below matches the whole list.
    haptics().Clear();
    vibro->ClickButton();
    Step();
    EXPECT_TRUE(Settings::VibrationEnabled());
    // The fallback of -1 differs from both stored values, so a missing key cannot pass for a saved
    // one.
    EXPECT_EQ(prefs().GetInt("Vibration", -1), 1);
    EXPECT_EQ(icon->sprite, "on.png");
    // Order counts: the switch to on is recorded before the light impact that confirms it. Turning
    // vibration off records the switch alone.
    EXPECT_THAT(haptics().calls(),
                ElementsAre(HapticCall::Switch(true),
                            HapticCall::Haptic(HapticType::LightImpact,
                                               My::Scriptables::Container::Vibrations::kOptions)));
    haptics().Clear();
    vibro->ClickButton();
    Step();
    EXPECT_FALSE(Settings::VibrationEnabled());
    EXPECT_EQ(icon->sprite, "off.png");
    EXPECT_THAT(haptics().calls(), ElementsAre(HapticCall::Switch(false)));
}

// ---- hiding every window -------------------------------------------------------------------

class HideAllTest : public flow_test::GameTest {
protected:
    void SetUp() override {
        BootGame();
        ui = world().FindObjectOfType<SceneUI>();
        for (const auto& e : world().activeScene().entities())
            if (e && e->name() == "Hide All UI Button") button = e->GetComponent<HideAllUIButton>();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the code after this
        // may use the button without checking it again.
        ASSERT_TRUE(button);
        dev = button->entity().GetComponentInParent<UI::DevPanelWindow>();
        // Shows the panel the button sits in, so that a test can tap the button. The first test
        // also checks that the click hides this panel.
        dev->Enable(true, 0, 0);
    }
    // Adds up the three flags as 0 or 1. A partial count, such as 2, fails the test and returns
    // false.
    bool WindowsActive() {
        engine::Entity* windows[] = {&ui->GameWindow().entity(), &ui->VictoryWindow().entity(),
                                     &ui->LosingWindow().entity()};
        int active = 0;
        for (engine::Entity* w : windows)
            active += w->activeSelf();
        EXPECT_TRUE(active == 0 || active == 3) << "the three windows go together";
        return active == 3;
    }

    engine::Ref<SceneUI> ui;
    engine::Ref<HideAllUIButton> button;
    engine::Ref<UI::DevPanelWindow> dev;
};

TEST_F(HideAllTest, WindowsStayHiddenUntilATapInTheTopRightSquare) {
    Tap(button->GetComponent<engine::RectTransform>()->screenRect().center());
    EXPECT_FALSE(WindowsActive());
    EXPECT_FALSE(dev->IsShown());
    // The square is a fifth of the shorter side: 216 pixels on a 1080 x 1920 screen.
    for (engine::Vec2 miss : {engine::Vec2(540, 960), engine::Vec2(1080 - 220, 1920 - 10),
                              engine::Vec2(1080 - 10, 1920 - 220)}) {
        // The square starts at x = 1080 - 216 = 864 and y = 1920 - 216 = 1704, with y counted
        // upwards. (860, 1910) misses it by 4 pixels on x alone and (1070, 1700) by 4 on y alone,
        // so each axis is checked separately.
        Tap(miss);
        EXPECT_FALSE(WindowsActive()) << miss.x << ", " << miss.y;
    }
    // (870, 1710) lies 6 pixels inside both edges.
    Tap(engine::Vec2(1080 - 210, 1920 - 210));
    EXPECT_TRUE(WindowsActive());
    // The watch has ended: hiding the windows by hand stays so.
    ui->SetActiveAllWindow(false);
    Tap(engine::Vec2(1070, 1910));
    EXPECT_FALSE(WindowsActive());
}

TEST_F(HideAllTest, ASecondClickStartsANewWatch) {
    button->ClickButton();
    Step();
    button->ClickButton();
    Tap(engine::Vec2(1070, 1910));
    EXPECT_TRUE(WindowsActive());
    // The tap above ended the new watch. With nothing listening any more, windows hidden by hand
    // stay hidden through the next tap.
    ui->SetActiveAllWindow(false);
    Tap(engine::Vec2(1070, 1910));
    EXPECT_FALSE(WindowsActive()) << "the first watch was stopped";
}

TEST_F(HideAllTest, AHoldDoesNotCountAsANewTap) {
    input().QueuePointerDown(engine::Vec2(1070, 1910), engine::PointerKind::Touch);
    // Lets the game take in the press before the click starts the watch.
    Step();
    button->ClickButton(); // the press began before the windows were hidden
    // The finger rests in the square for five frames. The watch has to wait for a press that
    // begins after it started, not for a pointer that is down.
    Step(5);
    EXPECT_FALSE(WindowsActive());
    // Lifts the finger first, so that the tap below begins with a press of its own.
    input().QueuePointerUp(engine::Vec2(1070, 1910), engine::PointerKind::Touch);
    Step();
    Tap(engine::Vec2(1070, 1910));
    EXPECT_TRUE(WindowsActive());
}

} // namespace
