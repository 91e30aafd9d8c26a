/*
 * Drives an on-screen control with queued pointer events and watches an action bound to
 * <Gamepad>/rightTrigger. A press inside the control's screen area sets the trigger on a gamepad
 * device of its own, the binding matches that device, and the Recorder notes the action's phases.
 * Queued input takes effect at the next Step, so the tests queue, step and then check. The later
 * cases put other claims on the press or the trigger in the way: a second finger, pointer
 * blockers, a UI button, real hardware and disabling the component.
 */
#include "engine/input/OnScreenControl.h"
#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gmock/gmock.h>

using namespace engine;
using input_test::Action;
using input_test::AssetJson;
using input_test::Binding;
using input_test::InputTest;
using input_test::Recorder;
using testing::ElementsAre;
using testing::IsEmpty;

// Sets up one Button action, a listener on it and one on-screen trigger, so a test has just to
// queue pointers and read fire.
class OnScreen : public InputTest {
protected:
    Recorder fire;
    InputActionAsset* asset = nullptr;
    Ref<Entity> arena;

    void SetUp() override {
        asset =
            &Load(AssetJson(Action("Fire", "Button"), Binding("Fire", "<Gamepad>/rightTrigger")));
        fire.Listen(Only(*asset, "Fire"));
        asset->Enable();
        // The lower half of the screen pulls the trigger.
        arena = headless.Spawn("Arena", R"({ "name": "Arena", "components": [
            { "type": "OnScreenControl", "controlPath": "<Gamepad>/rightTrigger",
              "areaMin": [0, 0], "areaMax": [1, 0.5] } ] })");
    }
    OnScreenControl& control() { return *arena->GetComponent<OnScreenControl>(); }
    // Press and release go into separate steps, so the control is held for one step in between and
    // a full tap gives started, performed and cancelled.
    void Tap(Vec2 at, PointerKind kind) {
        input().QueuePointerDown(at, kind);
        Step();
        input().QueuePointerUp(at, kind);
        Step();
    }
};

TEST_F(OnScreen, ATapOrAClickOnItsAreaPressesAndReleasesTheControl) {
    for (PointerKind kind : {PointerKind::Touch, PointerKind::Mouse, PointerKind::Pen}) {
        // The phases are compared as a whole list, so the calls of the previous pointer kind must
        // go first.
        fire.Clear();
        input().QueuePointerDown({540, 400}, kind);
        Step();
        EXPECT_TRUE(control().held());
        EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed"));
        EXPECT_EQ(fire.calls[0].control, "/OnScreenGamepad/rightTrigger");
        input().QueuePointerUp({600, 1500}, kind); // released anywhere
        Step();
        EXPECT_FALSE(control().held());
        EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
    }
}

TEST_F(OnScreen, PressesOutsideItsAreaOrByOtherButtonsDoNothing) {
    Tap({540, 1500}, PointerKind::Touch);
    // This point is inside the area, so it is the right button alone that makes the press count
    // for nothing.
    input().QueuePointerDown({540, 400}, PointerKind::Mouse, MouseButton::Right);
    Step();
    input().QueuePointerUp({540, 400}, PointerKind::Mouse, MouseButton::Right);
    Step();
    EXPECT_THAT(fire.calls, IsEmpty());
}

TEST_F(OnScreen, OnlyThePointerThatPressedItReleasesIt) {
    input().QueueTouch(1, TouchPhase::Began, {100, 100});
    input().QueueTouch(2, TouchPhase::Began, {900, 100}); // it is already held
    Step();
    // Touch 2 never took hold, so its end must leave the trigger down; the cancel comes with the
    // end of touch 1.
    input().QueueTouch(2, TouchPhase::Ended, {900, 100});
    Step();
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed"));
    input().QueueTouch(1, TouchPhase::Ended, {100, 100});
    Step();
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
}

TEST_F(OnScreen, PressesABlockerTakesStayWithTheUi) {
    std::vector<PointerPress> asked;
    // Returning true claims the press. The lambda keeps a reference to asked, so the blocker must
    // not be called after asked is gone.
    ListenerId id = input().AddPointerBlocker([&](const PointerPress& p) {
        asked.push_back(p);
        return p.position.x < 300; // a panel on the left
    });
    Tap({100, 100}, PointerKind::Touch);
    EXPECT_THAT(fire.calls, IsEmpty());
    // One call for a whole tap: the blocker is asked about the press, not about the release.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, PointerKind::Touch);
    EXPECT_EQ(asked[0].pointerId, 0);
    EXPECT_EQ(asked[0].position, Vec2(100, 100));

    Tap({700, 100}, PointerKind::Mouse);
    // At x = 700 the blocker is asked but declines, and the press goes on to the control.
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
    EXPECT_EQ(asked.back().pointerId, PointerId(PointerKind::Mouse));

    input().RemovePointerBlocker(id);
    fire.Clear();
    Tap({100, 100}, PointerKind::Touch);
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
}

TEST_F(OnScreen, AUiButtonUnderThePressTakesItFromTheGame) {
    Ref<Entity> canvas =
        headless.Spawn("Hud", R"({ "name": "Hud", "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "Pause", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [0, 0], "sizeDelta": [200, 200] },
            { "type": "Image" }, { "type": "Button" } ] } ] })");
    // The button covers (0, 0) to (200, 200), inside the trigger's area: the tap at x = 100 hits
    // both, the one at x = 500 just the trigger.
    int clicks = 0;
    canvas->FindChild("Pause")->GetComponent<Button>()->onClick.listeners.Add([&] { ++clicks; });
    Step();

    Tap({100, 100}, PointerKind::Touch);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(fire.calls, IsEmpty());
    Tap({500, 100}, PointerKind::Touch);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
}

TEST_F(OnScreen, ItsOwnDeviceNeverFightsARealGamepad) {
    input().QueueValue("<Gamepad>/rightTrigger", 1.0f); // the hardware trigger, held
    Step();
    Tap({540, 400}, PointerKind::Touch);
    // No cancel after the tap: the action is still held by the hardware trigger, whose own value
    // stays 1 because the on-screen control writes to another device.
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed"));
    EXPECT_FLOAT_EQ(input().FindDevice("Gamepad")->Control("rightTrigger").value().x, 1);
    input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
    Step();
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
}

TEST_F(OnScreen, DisablingItWhileHeldReleasesIt) {
    input().QueuePointerDown({540, 400}, PointerKind::Touch);
    Step();
    control().SetEnabled(false);
    Step();
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
    input().QueuePointerUp({540, 400}, PointerKind::Touch);
    Step();
    // The late pointer up finds nothing held and adds no fourth call; a tap after enabling adds
    // three more, making six.
    EXPECT_EQ(fire.calls.size(), 3u);
    control().SetEnabled(true);
    Tap({540, 400}, PointerKind::Touch);
    EXPECT_EQ(fire.calls.size(), 6u);
}

TEST_F(InputTest, AnOnScreenControlWithABadPathSaysWhichAndWhy) {
    struct Case {
        const char* path;
        const char* problem;
    };
    for (const Case& c : {Case{"<Gamepad>/warpDrive", "names no control of a Gamepad"},
                          Case{"rightTrigger", "does not start with a known device layout"},
                          Case{"<Gamepad", "malformed control path"}}) {
        log().Clear();
        // The path is pasted into the JSON unescaped, so a case must not contain quotes or
        // backslashes.
        std::string json =
            std::string(
                R"({ "name": "Stick", "components": [ { "type": "OnScreenControl", "controlPath": ")") +
            c.path + "\" } ] }";
        headless.Spawn(std::string("Stick") + c.path, json);
        // Exactly one error per bad path, and it must carry both the reason and the path as
        // written.
        ASSERT_EQ(log().Texts(LogLevel::Error).size(), 1u) << c.path;
        EXPECT_THAT(log().Texts(LogLevel::Error)[0], testing::HasSubstr(c.problem));
        EXPECT_THAT(log().Texts(LogLevel::Error)[0], testing::HasSubstr(c.path));
    }
}
