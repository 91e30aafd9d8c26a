/*
 * Drives input actions through queued device events: a test loads a small asset from JSON,
 * attaches a recorder, enables the asset, queues events and calls Step, then compares the
 * callbacks heard with the phases expected. Queued events take effect during Step, so how many
 * steps lie between them is part of what a test states. Value, Button and PassThrough actions come
 * first, then switching on and off, listeners that throw or queue events, and bindings narrowed or
 * widened by masks and devices. A control keeps its value while an asset is disabled, so what is
 * held at the moment of Enable matters.
 */
#include "engine/core/Errors.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using input_test::Action;
using input_test::AssetJson;
using input_test::Binding;
using input_test::InputTest;
using input_test::Recorder;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {
// The recorded value is a Vec4 and the expected one a Vec2, so z and w are not compared. A button
// or trigger is matched through x, with y at 0.
MATCHER_P2(CallIs, phase, value, "") {
    return arg.phase == phase && std::abs(arg.value.x - value.x) < 1e-5f &&
           std::abs(arg.value.y - value.y) < 1e-5f;
}
} // namespace

// ---- Value actions --------------------------------------------------------------------------

class ValueAction : public InputTest {
protected:
    InputAction* rotate = nullptr;
    Recorder rec;
    // The binding names a kind of device that mouse, pen and touchscreen share, so one path covers
    // all three. The recorder is attached before Enable so that no callback can be missed.
    void SetUp() override {
        auto& asset = Load(AssetJson(Action("A", "Value"), Binding("A", "<Pointer>/delta")));
        rotate = &Only(asset);
        rec.Listen(*rotate);
        asset.Enable();
    }
};

// Delta lives for one update: it sums the motion of that update's events and falls back to zero
// when an update brings none. The action follows it, from started on the first motion to cancelled
// on the first still update.
TEST_F(ValueAction, ATouchDragPerformsWithTheMotionOfEachUpdate) {
    input().QueueTouch(0, TouchPhase::Began, {500, 500});
    Step();
    EXPECT_THAT(rec.calls, IsEmpty()); // a new touch has not moved yet

    input().QueueTouch(0, TouchPhase::Moved, {510, 505});
    Step();
    EXPECT_THAT(rec.calls,
                ElementsAre(CallIs("started", Vec2(10, 5)), CallIs("performed", Vec2(10, 5))));
    EXPECT_EQ(rec.calls[1].control, "/Touchscreen/delta");
    EXPECT_EQ(rotate->ReadValue<Vec2>(), Vec2(10, 5));

    // The same motion again is new motion: performed again.
    rec.Clear();
    // From (510, 505) to (520, 510) is (10, 5) once more. An action that looked for a changed
    // value would stay silent here.
    input().QueueTouch(0, TouchPhase::Moved, {520, 510});
    Step();
    EXPECT_THAT(rec.calls, ElementsAre(CallIs("performed", Vec2(10, 5))));

    // Two moves in one update reach the action once, added up.
    rec.Clear();
    // The first move adds (10, 0) and the second (15, -10), which makes (25, -10).
    input().QueueTouch(0, TouchPhase::Moved, {530, 510});
    input().QueueTouch(0, TouchPhase::Moved, {545, 500});
    Step();
    EXPECT_THAT(rec.calls, ElementsAre(CallIs("performed", Vec2(25, -10))));

    // An update without motion ends it.
    rec.Clear();
    Step();
    EXPECT_THAT(rec.calls, ElementsAre(CallIs("cancelled", Vec2(0, 0))));
    EXPECT_EQ(rotate->phase(), InputActionPhase::Waiting);
    EXPECT_EQ(rotate->ReadValue<Vec2>(), Vec2(0, 0));
    rec.Clear();
    Step(3);
    EXPECT_THAT(rec.calls, IsEmpty());
}

// The mouse moves by (100, 100), a length of about 141, and the pen by (30, 40), a length of 50.
// The action follows the stronger motion, while the current pointer is the pen, whose event came
// last, so the two need not agree.
TEST_F(ValueAction, MouseAndPenMotionReachItToo) {
    input().QueuePointerMove({100, 100});
    input().QueuePointerMove({30, 40}, PointerKind::Pen);
    Step();
    // Both pointers moved in one update; the stronger motion drives the action.
    ASSERT_THAT(rec.Phases(), ElementsAre("started", "performed"));
    EXPECT_EQ(rec.calls[1].control, "/Mouse/delta");
    EXPECT_THAT(rec.calls[1], CallIs("performed", Vec2(100, 100)));
    EXPECT_EQ(input().currentPointer()->name(), "Pen");
    EXPECT_EQ(input().pointerPosition(), Vec2(30, 40));
}

// The second Began must not be measured from where the first touch ended, or it would report a
// motion of (800, 1400) that no finger made.
TEST_F(ValueAction, ATouchThatLiftsAndLandsElsewhereDoesNotJump) {
    input().QueueTouch(0, TouchPhase::Began, {100, 100});
    input().QueueTouch(0, TouchPhase::Ended, {100, 100});
    Step();
    input().QueueTouch(0, TouchPhase::Began, {900, 1500});
    Step();
    EXPECT_THAT(rec.calls, IsEmpty());
}

// The steps build on each other, since a control keeps its value until a new one is queued. Right
// at 0.8 beats left at 0.5 and also at 0.6. When right returns to zero, left takes over with the
// 0.6 from the step before, as performed and not as a new start. Cancelled comes only once both
// sticks rest.
TEST_F(InputTest, TheMostActuatedControlDrivesAValueAction) {
    auto& asset = Load(AssetJson(Action("A", "Value"), Binding("A", "<Gamepad>/leftStick") + "," +
                                                           Binding("A", "<Gamepad>/rightStick")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    auto& left = *input().FindControl("<Gamepad>/leftStick");
    auto& right = *input().FindControl("<Gamepad>/rightStick");
    struct Stepping {
        InputControl* control;
        Vec2 value;
        std::vector<std::string> phases;
        Vec2 actionValue;
        const char* driver;
    };
    const Stepping steps[] = {
        {&left, {0.5f, 0}, {"started", "performed"}, {0.5f, 0}, "/Gamepad/leftStick"},
        {&right, {0, 0.8f}, {"performed"}, {0, 0.8f}, "/Gamepad/rightStick"},
        {&left, {0.6f, 0}, {}, {0, 0.8f}, "/Gamepad/rightStick"}, // weaker: nothing changes
        {&right, {0, 0}, {"performed"}, {0.6f, 0}, "/Gamepad/leftStick"},
        {&left, {0, 0}, {"cancelled"}, {0, 0}, ""},
    };
    for (const Stepping& s : steps) {
        rec.Clear();
        input().QueueValue(*s.control, s.value);
        Step();
        EXPECT_THAT(rec.Phases(), ElementsAreArray(s.phases))
            << s.control->path() << " " << s.value.x << "," << s.value.y;
        EXPECT_EQ(Only(asset).ReadValue<Vec2>(), s.actionValue);
        // No control is active once the action has been cancelled, so the null pointer is compared
        // as an empty path.
        const InputControl* active = Only(asset).activeControl();
        EXPECT_EQ(active ? active->path() : "", s.driver);
    }
}

// Both controls are set and processed before Enable, so no event is left to wake the actions. The
// Value action reports the stick as it stands in the next update. The Button action wants a press
// it has seen begin, so it ignores the held trigger and its later release.
TEST_F(InputTest, AValueActionLooksAtItsControlsWhenEnabled) {
    auto& asset = Load(AssetJson(Action("A", "Value") + "," + Action("B", "Button"),
                                 Binding("A", "<Gamepad>/leftStick") + "," +
                                     Binding("B", "<Gamepad>/rightTrigger")));
    Recorder a, b;
    a.Listen(Only(asset, "A"));
    b.Listen(Only(asset, "B"));
    input().QueueValue("<Gamepad>/leftStick", Vec2(0, 1));
    input().QueueValue("<Gamepad>/rightTrigger", 1.0f);
    Step();
    asset.Enable();
    Step();
    EXPECT_THAT(a.calls,
                ElementsAre(CallIs("started", Vec2(0, 1)), CallIs("performed", Vec2(0, 1))));
    // A button held since before does not count as a press.
    EXPECT_THAT(b.calls, IsEmpty());
    input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
    Step();
    EXPECT_THAT(b.calls, IsEmpty());
}

// ---- Button actions -------------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    std::vector<float> values; // one per update
    // Needs one list for each entry of values, because the test uses the same index for both
    // without a check.
    std::vector<std::vector<std::string>> phases;
};

class ButtonAction : public InputTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonAction, FollowsTheTriggerThroughItsPressPoint) {
    auto& asset = Load(AssetJson(Action("A", "Button"), Binding("A", "<Gamepad>/rightTrigger")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    const ButtonCase& c = GetParam();
    for (size_t i = 0; i < c.values.size(); ++i) {
        rec.Clear();
        input().QueueValue("<Gamepad>/rightTrigger", c.values[i]);
        Step();
        EXPECT_THAT(rec.Phases(), ElementsAreArray(c.phases[i])) << c.name << " step " << i;
    }
}

// Started marks leaving rest, performed crossing the press point, and cancelled the return to
// zero. The button lets go at a lower value than it presses: after 0.7, easing to 0.45 keeps it
// pressed, so 0.9 raises nothing, while easing to 0.3 lets go, so 0.8 performs again. No second
// started comes with that, since the trigger never reached zero.
INSTANTIATE_TEST_SUITE_P(
    Triggers, ButtonAction,
    testing::Values(
        ButtonCase{
            "PressAndRelease", {1, 1, 0, 0}, {{"started", "performed"}, {}, {"cancelled"}, {}}},
        ButtonCase{"BelowThePressPoint", {0.3f, 0}, {{"started"}, {"cancelled"}}},
        ButtonCase{"SqueezedSlowly",
                   {0.2f, 0.4f, 0.7f, 0},
                   {{"started"}, {}, {"performed"}, {"cancelled"}}},
        ButtonCase{"EasedButNotReleased", {0.7f, 0.45f, 0.9f}, {{"started", "performed"}, {}, {}}},
        ButtonCase{"EasedPastReleaseThenPressedAgain",
                   {0.7f, 0.3f, 0.8f, 0},
                   {{"started", "performed"}, {}, {"performed"}, {"cancelled"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two values are neighbouring floats, so the press point itself must count as pressed. A
// Button only starts at the lower one, while a Value action performs at both; IsPressed goes by
// the press point for either type.
TEST_F(InputTest, AValueExactlyAtThePressPointIsPressedAndJustBelowItIsNot) {
    const float press = InputAction::kDefaultPressPoint;
    const float below = std::nextafter(press, 0.0f);
    struct Case {
        const char* type;
        float value;
        bool pressed;
        std::vector<std::string> phases;
    };
    const Case cases[] = {
        {"Button", press, true, {"started", "performed"}},
        {"Button", below, false, {"started"}},
        {"Value", press, true, {"started", "performed"}},
        {"Value", below, false, {"started", "performed"}},
    };
    for (const Case& c : cases) {
        auto& asset = Load(AssetJson(Action("A", c.type), Binding("A", "<Gamepad>/rightTrigger")));
        Recorder rec;
        rec.Listen(Only(asset));
        asset.Enable();
        input().QueueValue("<Gamepad>/rightTrigger", c.value);
        Step();
        EXPECT_EQ(Only(asset).IsPressed(), c.pressed) << c.type << " at " << c.value;
        EXPECT_THAT(rec.Phases(), ElementsAreArray(c.phases)) << c.type << " at " << c.value;
        input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
        Step();
        EXPECT_FALSE(Only(asset).IsPressed()) << c.type << " released";
        // Earlier assets stay alive in assets_ with callbacks that point at this pass's rec, so
        // each is switched off before rec goes out of scope and the next case moves the trigger.
        asset.Disable();
    }
}

// The two events are handled one after the other. Comparing only the trigger's value before and
// after the update would show 0 both times and lose the tap.
TEST_F(InputTest, AQuickTapWithinOneUpdateIsStillAPressAndARelease) {
    auto& asset = Load(AssetJson(Action("A", "Button"), Binding("A", "<Gamepad>/rightTrigger")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    input().QueueValue("<Gamepad>/rightTrigger", 1.0f);
    input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
    Step();
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled"));
}

// ---- PassThrough actions --------------------------------------------------------------------

TEST_F(InputTest, APassThroughActionPerformsOnEveryChange) {
    // No control is chosen to drive the action here: whichever one changes is reported with its
    // own value. The mouse button's release is therefore performed with 0 although the pen tip is
    // still down.
    auto& asset = Load(AssetJson(Action("A", "PassThrough"), Binding("A", "<Mouse>/leftButton") +
                                                                 "," + Binding("A", "<Pen>/tip")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    input().QueuePointerDown({10, 10});
    Step();
    input().QueuePointerDown({10, 10}, PointerKind::Pen);
    Step();
    input().QueuePointerUp({10, 10});
    Step();
    EXPECT_THAT(rec.calls,
                ElementsAre(CallIs("performed", Vec2(1, 0)), CallIs("performed", Vec2(1, 0)),
                            CallIs("performed", Vec2(0, 0))));
    EXPECT_EQ(rec.calls[1].control, "/Pen/tip");
    EXPECT_EQ(rec.calls[2].control, "/Mouse/leftButton");
}

// ---- enabling and disabling -----------------------------------------------------------------

class EnableDisable : public InputTest {
protected:
    InputActionAsset* asset = nullptr;
    Recorder fire, move;
    void SetUp() override {
        asset = &Load(R"({ "maps": [
            { "name": "Gameplay", "actions": [ { "name": "Fire", "type": "Button" } ],
              "bindings": [ { "path": "<Gamepad>/rightTrigger", "action": "Fire" } ] },
            { "name": "UI", "actions": [ { "name": "Move", "type": "Value" } ],
              "bindings": [ { "path": "<Gamepad>/leftStick", "action": "Move" } ] } ] })");
        fire.Listen(*asset->FindAction("Fire"));
        move.Listen(*asset->FindAction("Move"));
    }
    // The trigger's event is queued before the stick's, and ACallbackMaySwitchTheAssetOff depends
    // on that order.
    void Press(float trigger, Vec2 stick) {
        input().QueueValue("<Gamepad>/rightTrigger", trigger);
        input().QueueValue("<Gamepad>/leftStick", stick);
        Step();
    }
};

TEST_F(EnableDisable, TheWholeAssetSwitchesAtOnce) {
    EXPECT_FALSE(asset->enabled());
    Press(1, {1, 0});
    Press(0, {0, 0});
    EXPECT_THAT(fire.calls, IsEmpty()); // a new asset starts disabled
    EXPECT_THAT(move.calls, IsEmpty());

    asset->Enable();
    EXPECT_TRUE(asset->enabled());
    EXPECT_TRUE(asset->FindActionMap("UI")->enabled());
    Press(1, {1, 0});
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed"));
    EXPECT_THAT(move.Phases(), ElementsAre("started", "performed"));

    asset->Disable();
    EXPECT_FALSE(asset->FindActionMap("Gameplay")->enabled());
    EXPECT_FALSE(asset->FindActionMap("UI")->enabled());
    EXPECT_EQ(asset->FindAction("Fire")->phase(), InputActionPhase::Disabled);
    fire.Clear();
    move.Clear();
    Press(0, {0, 0}); // released while disabled: not a release the game hears
    Press(1, {0, 1});
    // Leaves both controls at rest before the next Enable, because a Value action would pick up a
    // stick that is still held.
    Press(0, {0, 0});
    EXPECT_THAT(fire.calls, IsEmpty());
    EXPECT_THAT(move.calls, IsEmpty());
    EXPECT_EQ(asset->FindAction("Fire")->cancelled.Count(), 1u); // subscriptions stay

    asset->Enable();
    Press(1, {0, 1});
    Press(0, {0, 0});
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
    EXPECT_THAT(move.Phases(), ElementsAre("started", "performed", "cancelled"));
}

// The record is cleared before Disable, so this also shows that disabling raises no cancelled of
// its own. After Enable the trigger is still held, but the action did not see that press begin and
// ignores its release too.
TEST_F(EnableDisable, SwitchingOffWhileHeldIsNotARelease) {
    asset->Enable();
    Press(1, {0, 0});
    fire.Clear();
    asset->Disable();
    asset->Enable();
    Step();
    Press(0, {0, 0}); // let go of a press made before the switch
    EXPECT_THAT(fire.calls, IsEmpty());
}

TEST_F(EnableDisable, ACallbackMaySwitchTheAssetOff) {
    asset->Enable();
    int after = 0;
    // The recorder subscribed in SetUp, so it notes started before this listener runs. A trigger
    // at 1 would raise performed in the same update, but the action is disabled by then, and so is
    // Move when the stick's event is reached.
    asset->FindAction("Fire")->started.Add([&](const CallbackContext&) { asset->Disable(); });
    asset->FindAction("Fire")->started.Add([&](const CallbackContext&) { ++after; });
    Press(1, {1, 0});
    // The raise in progress finishes; nothing after it runs on a disabled asset.
    EXPECT_EQ(after, 1);
    EXPECT_THAT(fire.Phases(), ElementsAre("started"));
    EXPECT_THAT(move.calls, IsEmpty());
    EXPECT_EQ(asset->FindAction("Fire")->phase(), InputActionPhase::Disabled);
    asset->Enable();
    // The trigger is still held from before, so it must be let go for the next press to count.
    // That press raises started, and the listener switches the asset off again.
    Press(0, {0, 0});
    Press(1, {0, 0});
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "started"));
}

TEST_F(EnableDisable, AnAssetDestroyedWhileEnabledLeavesTheSystem) {
    asset->Enable();
    fire.Clear();
    // Destroys the asset, so the asset pointer and its actions must not be used from here on. The
    // recorder is a separate object and can still be read.
    assets_.clear();
    Press(1, {1, 0}); // nothing dangles
    EXPECT_THAT(fire.calls, IsEmpty());
}

// ---- callbacks ------------------------------------------------------------------------------

TEST_F(InputTest, AListenerThatThrowsIsLoggedAndTheNextOneStillRuns) {
    auto& asset = Load(AssetJson(Action("A", "Button"), Binding("A", "<Keyboard>/space")));
    int second = 0;
    // Exceptions are caught around each listener, not around the whole raise, which is why the
    // second one still runs. The log line consists of the error's type and message.
    Only(asset).performed.Add(
        [](const CallbackContext&) { throw NullReferenceError("The Gun reference is missing"); });
    Only(asset).performed.Add([&](const CallbackContext&) { ++second; });
    asset.Enable();
    input().QueueKey("space", true);
    Step();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log().Count("NullReferenceError: The Gun reference is missing"), 1u);
}

TEST_F(InputTest, TheContextReadsTheValueAsItsControlGivesIt) {
    auto& asset = Load(AssetJson(Action("A", "Button"), Binding("A", "<Gamepad>/rightTrigger")));
    std::string error;
    // The starting values of -1 would survive if performed were not raised, so the checks after
    // Step also prove that the listener ran.
    float value = -1;
    double time = -1;
    Only(asset).performed.Add([&](const CallbackContext& c) {
        value = c.ReadValue<float>();
        time = c.time();
        EXPECT_TRUE(c.ReadValueAsButton());
        EXPECT_TRUE(c.performed());
        EXPECT_EQ(&c.action(), &Only(asset));
        // Caught inside the listener, because an exception that leaves it is logged and would not
        // reach the test. A trigger's values are floats, and reading one as a Vec2 is an error,
        // not a conversion.
        try {
            c.ReadValue<Vec2>();
        } catch (const InvalidOperationError& e) {
            error = e.what();
        }
    });
    asset.Enable();
    Step(2);
    input().QueueValue("<Gamepad>/rightTrigger", 0.75f);
    Step();
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_DOUBLE_EQ(time, headless.now());
    EXPECT_EQ(error, "Cannot read a Vector2 from action \"Test/A\" (control "
                     "\"/Gamepad/rightTrigger\"): its values "
                     "are float");
}

TEST_F(InputTest, EventsQueuedByACallbackWaitForTheNextUpdate) {
    auto& asset = Load(AssetJson(Action("A", "Button"), Binding("A", "<Keyboard>/space")));
    Recorder rec;
    rec.Listen(Only(asset));
    // Handled in the same update, this release would put cancelled into the first record. It stays
    // in the queue instead, counted as 1, until the next Step.
    Only(asset).performed.Add([&](const CallbackContext&) { input().QueueKey("space", false); });
    asset.Enable();
    input().QueueKey("space", true);
    Step();
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed"));
    EXPECT_EQ(input().queuedEventCount(), 1u);
    Step();
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled"));
}

// The binding's processor inverts y only, giving (0.25, -0.5), and the action's doubles both axes,
// giving (0.5, -1). The numbers are exact in binary, so no tolerance is needed.
TEST_F(InputTest, BindingAndActionProcessorsApplyInOrder) {
    auto& asset = Load(AssetJson(
        Action("A", "Value", "scaleVector2(x=2,y=2)"),
        Binding("A", "<Gamepad>/leftStick", "", false, false, "invertVector2(invertX=false)")));
    asset.Enable();
    input().QueueValue("<Gamepad>/leftStick", Vec2(0.25f, 0.5f));
    Step();
    EXPECT_EQ(Only(asset).ReadValue<Vec2>(), Vec2(0.5f, -1.0f));
}

// ---- masks and devices ----------------------------------------------------------------------

TEST_F(InputTest, ABindingMaskAndADeviceListNarrowTheBindings) {
    // The leading semicolon in the first binding's groups leaves an empty entry, and the mask must
    // still match the name after it. The asset stays enabled throughout, so changes of mask and
    // devices have to reach live bindings.
    auto& asset =
        Load(R"({ "maps": [ { "name": "M", "actions": [ { "name": "A", "type": "Button" } ],
        "bindings": [ { "path": "<Gamepad>/buttonSouth", "action": "A", "groups": ";Gamepad" },
                      { "path": "<Keyboard>/space", "action": "A", "groups": "Keyboard&Mouse" } ] } ] })");
    InputAction& a = Only(asset);
    asset.Enable();
    auto bound = [&] {
        std::vector<const InputControl*> controls;
        a.actionMap().GetBoundControls(a, controls);
        std::vector<std::string> paths;
        for (auto* c : controls)
            paths.push_back(c->path());
        return paths;
    };
    EXPECT_THAT(bound(), ElementsAre("/Gamepad/buttonSouth", "/Keyboard/space"));
    asset.SetBindingMask("Gamepad");
    EXPECT_THAT(bound(), ElementsAre("/Gamepad/buttonSouth"));
    asset.SetBindingMask(std::nullopt);
    asset.SetDevices(std::vector<InputDevice*>{input().FindDevice("Keyboard")});
    EXPECT_THAT(bound(), ElementsAre("/Keyboard/space"));
    ASSERT_TRUE(asset.devices().has_value());
    EXPECT_EQ(asset.devices()->size(), 1u);

    // A second gamepad joins the bindings as it arrives.
    asset.SetDevices(std::nullopt);
    // Controls are listed by binding first and by device within a binding, so the new gamepad's
    // button comes before the keyboard's although the device was added last.
    InputDevice& second = input().AddDevice("Gamepad");
    EXPECT_EQ(second.name(), "Gamepad1");
    EXPECT_THAT(bound(),
                ElementsAre("/Gamepad/buttonSouth", "/Gamepad1/buttonSouth", "/Keyboard/space"));
}

TEST_F(InputTest, ADeviceRemovedWhileHeldEndsItsPressQuietly) {
    auto& asset = Load(AssetJson(Action("A", "Button"), Binding("A", "<Gamepad>/buttonSouth")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    // This is the second gamepad, and the reference must not be used after RemoveDevice.
    InputDevice& pad = input().AddDevice("Gamepad");
    input().QueueValue(pad.Control("buttonSouth"), 1.0f);
    Step();
    ASSERT_THAT(rec.Phases(), ElementsAre("started", "performed"));
    input().QueueValue(pad.Control("buttonSouth"), 0.0f);
    input().RemoveDevice(pad); // its queued release goes with it
    Step();
    EXPECT_EQ(Only(asset).phase(), InputActionPhase::Waiting);
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed"));
    // The action went back to waiting without a cancelled, and this press on the remaining gamepad
    // shows that nothing of the interrupted one blocks a new start.
    input().QueueValue("<Gamepad>/buttonSouth", 1.0f);
    Step();
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed", "started", "performed"));
}
