/*
 * Checks what the devices themselves report, mostly by queueing events, stepping the world and
 * reading controls by path, with actions bound only where a callback shows more than a value
 * would. Absolute values such as positions stay until the next event, while motion, scroll and
 * taps last a single update. Bad names and ids are refused at the moment of queueing, before any
 * Step, whereas touch events that merely come out of turn are accepted and then have no effect.
 */
#include "engine/core/Errors.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gmock/gmock.h>

using namespace engine;
using input_test::Action;
using input_test::AssetJson;
using input_test::Binding;
using input_test::InputTest;
using input_test::Recorder;
using testing::ElementsAre;

namespace {
// Takes x and y of the control's value. The result of FindControl is used without a check, so the
// path must name a control that exists.
Vec2 At(InputSystem& input, const char* path) {
    return Vec2(input.FindControl(path)->value());
}
float Of(InputSystem& input, const char* path) {
    return input.FindControl(path)->value().x;
}
} // namespace

TEST_F(InputTest, EveryKindOfDeviceIsThereFromTheStart) {
    std::vector<std::string> names;
    for (const auto& d : input().devices())
        names.push_back(d->name());
    EXPECT_THAT(names, ElementsAre("Keyboard", "Mouse", "Pen", "Touchscreen", "Gamepad", "Joystick",
                                   "XRController"));
    EXPECT_TRUE(input().FindDevice("Touchscreen")->IsPointer());
    EXPECT_FALSE(input().FindDevice("Gamepad")->IsPointer());
    EXPECT_EQ(At(input(), "<XRController>/devicePosition"), Vec2(0, 0)); // there, and still
    EXPECT_THROW(input().AddDevice("Toaster"), ArgumentOutOfRangeError);
}

// A touch id is not a slot number: ids 7 and 9 land in touch0 and touch1 in order of arrival.
// Finger 9 moves from (800, 900) to (820, 880), a delta of (20, -20), but the touchscreen's own
// delta stays zero because that finger is not the primary one.
TEST_F(InputTest, TouchesFillSlotsAndThePrimaryOneIsThePointer) {
    input().QueueTouch(7, TouchPhase::Began, {100, 200});
    input().QueueTouch(9, TouchPhase::Began, {800, 900});
    input().QueueTouch(9, TouchPhase::Moved, {820, 880});
    Step();
    EXPECT_EQ(At(input(), "<Touchscreen>/touch0/position"), Vec2(100, 200));
    EXPECT_EQ(At(input(), "<Touchscreen>/touch1/position"), Vec2(820, 880));
    EXPECT_EQ(At(input(), "<Touchscreen>/touch1/startPosition"), Vec2(800, 900));
    EXPECT_EQ(At(input(), "<Touchscreen>/touch1/delta"), Vec2(20, -20));
    EXPECT_EQ(Of(input(), "<Touchscreen>/touch1/press"), 1);
    // The first finger is the primary touch, and the touchscreen's pointer follows it only.
    EXPECT_EQ(At(input(), "<Touchscreen>/primaryTouch/position"), Vec2(100, 200));
    EXPECT_EQ(At(input(), "<Touchscreen>/position"), Vec2(100, 200));
    EXPECT_EQ(At(input(), "<Touchscreen>/delta"), Vec2(0, 0));
    EXPECT_EQ(Of(input(), "<Touchscreen>/press"), 1);
    EXPECT_EQ(input().pointerPosition(), Vec2(100, 200));

    // Lifting the primary finger releases the touchscreen's press although finger 9 is still down,
    // as the primary role does not pass to a finger already there.
    input().QueueTouch(7, TouchPhase::Ended, {110, 190});
    Step();
    EXPECT_EQ(Of(input(), "<Touchscreen>/touch0/press"), 0);
    EXPECT_EQ(Of(input(), "<Touchscreen>/press"), 0);
    EXPECT_EQ(input().pointerPosition(), Vec2(110, 190)); // where it lifted
    Step();
    EXPECT_EQ(At(input(), "<Touchscreen>/touch1/delta"), Vec2(0, 0)); // no motion this update

    // Finger 9 is still down but was not primary; the next new touch takes the free slot and
    // becomes primary.
    input().QueueTouch(3, TouchPhase::Began, {500, 500});
    Step();
    EXPECT_EQ(At(input(), "<Touchscreen>/touch0/position"), Vec2(500, 500));
    EXPECT_EQ(At(input(), "<Touchscreen>/position"), Vec2(500, 500));
}

TEST_F(InputTest, TouchEventsOutOfTurnAreIgnored) {
    input().QueueTouch(1, TouchPhase::Moved, {5, 5}); // never began
    input().QueueTouch(1, TouchPhase::Ended, {5, 5});
    // Begins one finger more than there are slots. Finger 9 holds the last slot at x = 10 * 9 =
    // 90; had the next finger replaced it, x would read 100. Finger 1 gets a slot like the others,
    // so its stray events before Began left nothing behind.
    for (int id = 0; id < InputDevice::kTouchCount + 1; ++id)
        input().QueueTouch(id, TouchPhase::Began, {10.0f * id, 1});
    Step();
    EXPECT_EQ(At(input(), "<Touchscreen>/touch0/position"), Vec2(0, 1));
    EXPECT_EQ(At(input(), "<Touchscreen>/touch9/position"),
              Vec2(90, 1)); // the eleventh finger has no slot
    EXPECT_THROW(input().QueueTouch(-1, TouchPhase::Began, {0, 0}), ArgumentOutOfRangeError);
}

TEST_F(InputTest, EachFingerReachesABindingOfAllTouches) {
    // The wildcard stands for every touch slot but does not take in primaryTouch, so the first
    // finger is reported once and not twice. PassThrough is needed to hear both fingers, as a
    // Value action follows a single driving control.
    auto& asset =
        Load(AssetJson(Action("A", "PassThrough"), Binding("A", "<Touchscreen>/touch*/position")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    input().QueueTouch(0, TouchPhase::Began, {1, 2});
    input().QueueTouch(1, TouchPhase::Began, {3, 4});
    Step();
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].control, "/Touchscreen/touch0/position");
    EXPECT_EQ(rec.calls[1].control, "/Touchscreen/touch1/position");
    EXPECT_EQ(rec.calls[1].value, Vec4(3, 4, 0, 0));
}

TEST_F(InputTest, DerivedControlsFollowTheirSources) {
    // Derivation runs both ways. A stick's x of -0.5 reads as 0.5 on left and 0 on right, since
    // directions hold no negative values, while the dpad's vector is put together from its buttons
    // and is not normalized: up and right give (1, 1).
    input().QueueValue("<Gamepad>/leftStick", Vec2(-0.5f, 0.25f));
    input().QueueValue("<Gamepad>/dpad/up", 1.0f);
    input().QueueValue("<Gamepad>/dpad/right", 1.0f);
    input().QueueKey("q", true);
    Step();
    EXPECT_FLOAT_EQ(Of(input(), "<Gamepad>/leftStick/left"), 0.5f);
    EXPECT_FLOAT_EQ(Of(input(), "<Gamepad>/leftStick/right"), 0);
    EXPECT_FLOAT_EQ(Of(input(), "<Gamepad>/leftStick/up"), 0.25f);
    EXPECT_FLOAT_EQ(Of(input(), "<Gamepad>/leftStick/x"), -0.5f);
    EXPECT_EQ(At(input(), "<Gamepad>/dpad"), Vec2(1, 1));
    EXPECT_FLOAT_EQ(Of(input(), "<Gamepad>/dpad/x"), 1);
    EXPECT_FLOAT_EQ(Of(input(), "<Keyboard>/anyKey"), 1);
    input().QueueValue("<Gamepad>/dpad/up", 0.0f);
    input().QueueKey("q", false);
    Step();
    EXPECT_EQ(At(input(), "<Gamepad>/dpad"), Vec2(1, 0));
    EXPECT_FLOAT_EQ(Of(input(), "<Keyboard>/anyKey"), 0);
}

TEST_F(InputTest, ScrollAddsUpWithinAnUpdateAndReturnsToZero) {
    input().QueueScroll({0, 1});
    input().QueueScroll({0, 2});
    Step();
    EXPECT_EQ(At(input(), "<Mouse>/scroll"), Vec2(0, 3));
    Step();
    EXPECT_EQ(At(input(), "<Mouse>/scroll"), Vec2(0, 0));
}

TEST_F(InputTest, UnknownKeysAndPathsAreRefusedWhenQueued) {
    EXPECT_THROW(input().QueueKey("hyper", true), ArgumentOutOfRangeError);
    // The control exists and can be read, but it is derived from the other keys, so it cannot be
    // pressed itself.
    EXPECT_THROW(input().QueueKey("anyKey", true), ArgumentOutOfRangeError); // not a key
    EXPECT_THROW(input().QueueValue("<Gamepad>/flux", 1.0f), ArgumentOutOfRangeError);
    EXPECT_EQ(input().queuedEventCount(), 0u);
}

TEST_F(InputTest, ShiftCtrlAndAltArePressedWhileEitherSideIs) {
    auto& asset = Load(AssetJson(Action("A", "Button"), Binding("A", "<Keyboard>/shift")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    // The presses overlap, so shift changes only with the first key down and the last key up. The
    // two events in between raise nothing, which leaves three phases for four key events.
    const std::pair<const char*, bool> keys[] = {
        {"rightShift", true}, {"leftShift", true}, {"rightShift", false}, {"leftShift", false}};
    for (auto [key, down] : keys) {
        input().QueueKey(key, down);
        Step();
    }
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled"));
    input().QueueKey("rightAlt", true);
    input().QueueKey("leftCtrl", true);
    Step();
    EXPECT_FLOAT_EQ(Of(input(), "<Keyboard>/alt"), 1);
    EXPECT_FLOAT_EQ(Of(input(), "<Keyboard>/ctrl"), 1);
    EXPECT_FLOAT_EQ(Of(input(), "<Keyboard>/shift"), 0);
    EXPECT_THROW(input().QueueKey("shift", true), ArgumentOutOfRangeError); // not a key
    input().QueueKey("1", true); // a key by the name files give it
    Step();
    EXPECT_FLOAT_EQ(Of(input(), "<Keyboard>/digit1"), 1);
}

// Duration and distance must both stay small: the first touch ends 2 and 3 units away after 3
// frames, the second is still but lasts 20 frames, the third is short but ends 30 units away. No
// Moved event is queued, so the distance has to be taken from the Ended position. The tap control
// falls back to 0 one update later, which gives the action its cancelled.
TEST_F(InputTest, AShortTouchThatStaysPutIsATapForOneUpdate) {
    auto& asset =
        Load(AssetJson(Action("A", "Button"), Binding("A", "<Touchscreen>/primaryTouch/tap")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    struct Touch {
        const char* name;
        Vec2 end;
        int heldFrames;
        bool tap;
    };
    const Touch touches[] = {{"quick and still", {102, 203}, 3, true},
                             {"held", {100, 200}, 20, false},
                             {"dragged", {130, 200}, 3, false}};
    for (const Touch& t : touches) {
        rec.Clear();
        input().QueueTouch(0, TouchPhase::Began, {100, 200});
        Step(t.heldFrames);
        input().QueueTouch(0, TouchPhase::Ended, t.end);
        Step();
        EXPECT_FLOAT_EQ(Of(input(), "<Touchscreen>/touch0/tap"), t.tap ? 1 : 0) << t.name;
        EXPECT_FLOAT_EQ(Of(input(), "<Touchscreen>/primaryTouch/tap"), t.tap ? 1 : 0) << t.name;
        Step();
        EXPECT_FLOAT_EQ(Of(input(), "<Touchscreen>/primaryTouch/tap"), 0) << t.name;
        if (t.tap)
            EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled")) << t.name;
        else
            EXPECT_THAT(rec.calls, testing::IsEmpty()) << t.name;
    }
}
