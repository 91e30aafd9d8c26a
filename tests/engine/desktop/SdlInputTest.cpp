// SDL events in, input actions out: mouse and touch drags, keys, game controllers, and the
// fire control over the arena versus a press on a UI button.
#include "engine/desktop/SdlInput.h"

#include "engine/core/Entity.h"
#include "engine/desktop/GameControllers.h"
#include "engine/input/OnScreenControl.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "tests/engine/desktop/VirtualPad.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gmock/gmock.h>

namespace desktop_test {
namespace {

using engine::Vec2;
using engine::Vec4;
using engine::desktop::SdlInput;
using input_test::Action;
using input_test::AssetJson;
using input_test::Binding;
using input_test::Recorder;
using testing::ElementsAre;
using testing::IsEmpty;

// A 270 x 480 point window drawn at 540 x 960 pixels (HiDPI, two pixels a point).
constexpr int kWindowW = 270, kWindowH = 480, kPixelsW = 540, kPixelsH = 960;

// Positions are in window points with y growing downwards, as SDL sends them. `which` names the
// mouse; SDL_TOUCH_MOUSEID there marks an event that SDL made from a touch.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// `buttons` is a mask of the buttons held, such as SDL_BUTTON_LMASK, not a button number as in
// MouseButton. Zero means the mouse is only hovering.
SDL_Event MouseMove(int x, int y, Uint32 buttons, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse, a finger's position is a fraction of the window from 0 to 1, still with y
// downwards. SDL_MOUSE_TOUCHID as `touch` marks a finger that SDL made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Fills in the scancode, the key's place on the keyboard, and leaves the key symbol at zero, so
// these tests hold only for code that goes by scancodes.
SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Joins SdlInput to the test world's input system. Tests feed SDL events in at one end and read
// the outcome at the other, from a Recorder on an action or from a device's controls.
class DeviceInput : public input_test::InputTest {
protected:
    void SetUp() override {
        // The controllers come first because SdlInput is handed a plain pointer to them.
        controllers = std::make_unique<engine::desktop::GameControllers>();
        sdl = std::make_unique<SdlInput>(input(), controllers.get());
        sdl->SetWindowSize(kWindowW, kWindowH, kPixelsW, kPixelsH);
    }
    void TearDown() override {
        // Taken down in the reverse order: SdlInput goes before the controllers it points to, and
        // both go before the base class clears up the input system they feed.
        sdl.reset();
        controllers.reset();
        InputTest::TearDown();
    }
    // Loads an asset, enables it and records the phases of the action called `name`. It attaches
    // one recorder per asset, so a test that needs several actions from one asset does these steps
    // itself.
    engine::InputAction& Listen(const std::string& actions, const std::string& bindings,
                                const std::string& name, Recorder& recorder) {
        auto& asset = Load(AssetJson(actions, bindings));
        asset.Enable();
        auto& action = Only(asset, name);
        recorder.Listen(action);
        return action;
    }
    // Handles the whole list before a single step, so events in one call fall in the same step.
    // Use separate calls where a test needs the input system to see one state before the next,
    // such as a press before its release.
    void Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events)
            sdl->Handle(e);
        Step();
    }
    std::unique_ptr<engine::desktop::GameControllers> controllers;
    std::unique_ptr<SdlInput> sdl;
};

TEST_F(DeviceInput, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    struct Case {
        int x, y;
        Vec2 expected;
    };
    // A point maps to the middle of its pixels, and y is turned over: (0, 0) gives x = 0.5 * 2 = 1
    // and y = 960 - 0.5 * 2 = 959. The last point, (269, 479), gives (539, 1), so both ends stay
    // inside the screen.
    for (const Case& c :
         {Case{0, 0, {1, 959}}, Case{269, 479, {539, 1}}, Case{135, 240, {271, 479}}}) {
        Vec2 p = sdl->ToScreen(c.x, c.y);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.x << ", " << c.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.x << ", " << c.y;
    }
}

TEST_F(DeviceInput, AMouseDragMovesThePointerAndHoveringDoesNot) {
    Recorder rotate;
    Listen(Action("Rotate", "Value"), Binding("Rotate", "<Pointer>/delta"), "Rotate", rotate);
    // Two moves, so there is a distance between them that would show up as a delta if hovering
    // counted.
    Feed({MouseMove(100, 100, 0), MouseMove(120, 90, 0)});
    EXPECT_THAT(rotate.calls, IsEmpty());

    // The press is away from the last hover at (120, 90). The drag is measured from the press, so
    // that jump must not appear in the delta.
    Feed({MouseButton(true, 100, 200)});
    Feed({MouseMove(110, 190, SDL_BUTTON_LMASK)});
    ASSERT_FALSE(rotate.calls.empty());
    // Ten points right and ten up are twenty pixels each way.
    EXPECT_EQ(rotate.calls.back().phase, "performed");
    EXPECT_NEAR(rotate.calls.back().value.x, 20, 1e-3f);
    EXPECT_NEAR(rotate.calls.back().value.y, 20, 1e-3f);
    // The binding asks for any pointer; the control reported is the one on the device that really
    // moved.
    EXPECT_EQ(rotate.calls.back().control, "/Mouse/delta");
    Feed({MouseButton(false, 110, 190)});
    // Cleared after the release has been stepped, so what follows concerns hovering alone.
    rotate.Clear();
    Feed({MouseMove(150, 150, 0)});
    Step();
    // Passes with no calls at all; if the delta falls back to rest here, that call must carry
    // zero.
    for (const auto& c : rotate.calls)
        EXPECT_EQ(c.value, Vec4(0)) << c.phase; // only the drag's end
}

TEST_F(DeviceInput, ATouchDragMovesTheTouchAndThePointer) {
    Recorder rotate;
    Listen(Action("Rotate", "Value"), Binding("Rotate", "<Pointer>/delta"), "Rotate", rotate);
    // 77 is just SDL's id for the finger. The first finger down takes touch0, whatever its id.
    Feed({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    Feed({Finger(SDL_FINGERMOTION, 77, 0.6f, 0.4f)});
    ASSERT_FALSE(rotate.calls.empty());
    EXPECT_NEAR(rotate.calls.back().value.x, 0.1f * kPixelsW, 0.01f);
    // The finger goes from 0.5 to 0.4 from the top, which is upwards, so the delta is positive:
    // 0.1 * 960 = 96 pixels.
    EXPECT_NEAR(rotate.calls.back().value.y, 0.1f * kPixelsH, 0.01f);
    auto* screen = input().FindDevice("Touchscreen");
    Vec4 at = screen->Control("touch0/position").value();
    EXPECT_NEAR(at.x, 0.6f * kPixelsW, 0.01f);
    // 0.4 from the top is 0.6 from the bottom, or 576 pixels.
    EXPECT_NEAR(at.y, 0.6f * kPixelsH, 0.01f);
    EXPECT_FLOAT_EQ(screen->Control("touch0/press").value().x, 1);
    Feed({Finger(SDL_FINGERUP, 77, 0.6f, 0.4f)});
    EXPECT_FLOAT_EQ(screen->Control("touch0/press").value().x, 0);
}

TEST_F(DeviceInput, SdlsCopiesOfTouchesAsMouseAndBackAreDropped) {
    Recorder rotate;
    Listen(Action("Rotate", "Value"), Binding("Rotate", "<Pointer>/delta"), "Rotate", rotate);
    // SDL can send a touch a second time as mouse events, and a mouse press a second time as a
    // finger. Taking both would count one gesture twice, so each is recognised by its special id
    // and dropped.
    Feed({MouseButton(true, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          MouseMove(120, 180, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f, SDL_MOUSE_TOUCHID),
          Finger(SDL_FINGERMOTION, 1, 0.3f, 0.3f, SDL_MOUSE_TOUCHID)});
    EXPECT_THAT(rotate.calls, IsEmpty());
    // The action listens to movement only, so the button is checked on the device itself.
    EXPECT_FLOAT_EQ(input().FindDevice("Mouse")->Control("leftButton").value().x, 0);
}

TEST_F(DeviceInput, ManyFingersEachGetATouchAndSlotsAreReused) {
    auto* screen = input().FindDevice("Touchscreen");
    // Slots are handed out in order of arrival: 1001 takes touch0 and 1002 takes touch1.
    Feed({Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 1002, 0.9f, 0.9f)});
    EXPECT_FLOAT_EQ(screen->Control("touch0/press").value().x, 1);
    EXPECT_FLOAT_EQ(screen->Control("touch1/press").value().x, 1);
    Feed({Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f)});
    EXPECT_FLOAT_EQ(screen->Control("touch0/press").value().x, 0);
    // The new finger takes the freed touch0 while 1002 still holds touch1, so a finger keeps its
    // slot until it lifts.
    Feed({Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f)});
    EXPECT_FLOAT_EQ(screen->Control("touch0/press").value().x, 1);
    // The position is the new finger's 270 pixels, not what 1001 left behind.
    EXPECT_NEAR(screen->Control("touch0/position").value().x, 0.5f * kPixelsW, 0.01f);
    // A finger never seen going down is ignored.
    Feed({Finger(SDL_FINGERUP, 4242, 0.5f, 0.5f)});
    // Finger 1002 is still down: an unknown id must not release someone else's touch.
    EXPECT_FLOAT_EQ(screen->Control("touch1/press").value().x, 1);
}

TEST_F(DeviceInput, KeysFeedTheKeyboardWithoutRepeats) {
    Recorder up;
    Listen(Action("Up", "Button"), Binding("Up", "<Keyboard>/w"), "Up", up);
    Feed({Key(SDL_SCANCODE_W, true)});
    // The repeats get a step of their own, so a repeat taken for a new press would show as extra
    // phases below.
    Feed({Key(SDL_SCANCODE_W, true, true), Key(SDL_SCANCODE_W, true, true)});
    Feed({Key(SDL_SCANCODE_W, false)});
    EXPECT_THAT(up.Phases(), ElementsAre("started", "performed", "cancelled"));

    struct Case {
        SDL_Scancode code;
        const char* name;
    };
    // Both ends of the digits are here because SDL's scancodes run from 1 to 9 and put 0 last, so
    // the digits cannot be counted up from 0.
    for (const Case& c :
         {Case{SDL_SCANCODE_A, "a"}, Case{SDL_SCANCODE_0, "digit0"}, Case{SDL_SCANCODE_9, "digit9"},
          Case{SDL_SCANCODE_SPACE, "space"}, Case{SDL_SCANCODE_UP, "upArrow"},
          Case{SDL_SCANCODE_GRAVE, "backquote"}, Case{SDL_SCANCODE_F12, "f12"},
          Case{SDL_SCANCODE_RETURN, "enter"}, Case{SDL_SCANCODE_ESCAPE, "escape"}}) {
        EXPECT_EQ(SdlInput::KeyName(c.code), c.name);
        // The name must also exist on the keyboard device, or the key would be translated and then
        // reach no control.
        EXPECT_NE(input().FindDevice("Keyboard")->FindControl(c.name), nullptr) << c.name;
    }
    // A key with no name here gives an empty one.
    EXPECT_TRUE(SdlInput::KeyName(SDL_SCANCODE_PRINTSCREEN).empty());
}

TEST_F(DeviceInput, AGameControllerFeedsTheGamepad) {
    VirtualPad pad;
    Recorder fire, move, jump;
    auto& asset = Load(AssetJson(
        Action("Fire", "Button") + "," + Action("Move", "Value") + "," + Action("Jump", "Button"),
        Binding("Fire", "<Gamepad>/rightTrigger") + "," + Binding("Move", "<Gamepad>/leftStick") +
            "," + Binding("Jump", "<Gamepad>/buttonSouth")));
    asset.Enable();
    fire.Listen(Only(asset, "Fire"));
    move.Listen(Only(asset, "Move"));
    jump.Listen(Only(asset, "Jump"));

    Feed({pad.Added()});
    // Stops here if the pad did not open, as the checks below depend on its events arriving.
    ASSERT_EQ(controllers->open().size(), 1u);
    // 32767 is the top of SDL's axis range, a full pull. The release is fed separately so that the
    // pull gets a step of its own.
    Feed({pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
    Feed({pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)});
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
    EXPECT_EQ(fire.calls[0].control, "/Gamepad/rightTrigger");

    Feed({pad.Button(SDL_CONTROLLER_BUTTON_A, true)});
    Feed({pad.Button(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_THAT(jump.Phases(), ElementsAre("started", "performed", "cancelled"));

    // Stick y points down in SDL and up here; a push inside the dead zone is rest.
    Feed({pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 16384), pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -16384)});
    ASSERT_FALSE(move.calls.empty());
    // 16384 / 32767 is just over 0.5, hence the tolerance. The y sent was negative, SDL's up, and
    // arrives positive.
    EXPECT_NEAR(move.calls.back().value.x, 0.5f, 1e-3f);
    EXPECT_NEAR(move.calls.back().value.y, 0.5f, 1e-3f);
    Feed({pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 2000), pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0)});
    // 2000 / 32767 is about 0.06, small enough to count as rest, so the action ends instead of
    // carrying on with a tiny value.
    EXPECT_EQ(move.calls.back().phase, "cancelled");
    // Exactly zero: the small push is removed, not passed on.
    EXPECT_EQ(input().FindDevice("Gamepad")->Control("leftStick").value(), Vec4(0));
}

TEST_F(DeviceInput, PullingOutAControllerLetsGoOfWhatItHeld) {
    VirtualPad pad;
    Recorder fire;
    Listen(Action("Fire", "Button"), Binding("Fire", "<Gamepad>/rightTrigger"), "Fire", fire);
    // The events are handled in order, so the pad is already open when its trigger event comes,
    // even within one step.
    Feed({pad.Added(), pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
    // No event lets go of the trigger first, so the cancelled phase below comes from the removal.
    Feed({pad.Removed()});
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
    EXPECT_TRUE(controllers->open().empty());
    // Its events after that go nowhere.
    Feed({pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
    // Still the three phases from before.
    EXPECT_EQ(fire.calls.size(), 3u);
}

TEST_F(DeviceInput, ASecondControllerGetsAGamepadOfItsOwn) {
    VirtualPad first("First Pad"), second("Second Pad");
    Recorder fire;
    Listen(Action("Fire", "Button"), Binding("Fire", "<Gamepad>/rightTrigger"), "Fire", fire);
    // Counted before any pad is plugged in. The first pad uses the Gamepad device that is already
    // there, so two pads add one device, not two.
    const size_t devices = input().devices().size();
    // The second pad is announced twice on purpose: a repeated announcement must not open it again
    // or add another device.
    Feed({first.Added(), second.Added(), second.Added()});
    EXPECT_EQ(input().devices().size(), devices + 1);
    Feed({second.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
    ASSERT_FALSE(fire.calls.empty());
    // The binding to <Gamepad> matches the second device too, by its kind; the control's path
    // tells the two pads apart.
    EXPECT_EQ(fire.calls[0].control, "/Second Pad/rightTrigger");
    EXPECT_FLOAT_EQ(input().FindDevice("Gamepad")->Control("rightTrigger").value().x, 0);
    Feed({second.Removed()});
    EXPECT_EQ(fire.calls.back().phase, "cancelled");
    // Plugged in again, it takes its old device: no pile of devices.
    Feed({second.Added()});
    EXPECT_EQ(input().devices().size(), devices + 1);
}

TEST_F(DeviceInput, WhileThePanelHoldsTheMouseNoPressStartsButAReleaseStillEnds) {
    Recorder click;
    Listen(Action("Click", "Button"), Binding("Click", "<Mouse>/leftButton"), "Click", click);
    // Set while the panel has the mouse. Presses are then dropped, and the release that follows a
    // dropped press must not show up either.
    sdl->SetMouseEnabled(false);
    Feed({MouseButton(true, 10, 10), MouseButton(false, 10, 10)});
    EXPECT_THAT(click.calls, IsEmpty());
    sdl->SetMouseEnabled(true);
    Feed({MouseButton(true, 10, 10)});
    sdl->SetMouseEnabled(false);
    // This press began while the mouse was enabled, so its release has to get through; otherwise
    // the button would stay held for as long as the panel has the mouse.
    Feed({MouseButton(false, 10, 10)});
    EXPECT_THAT(click.Phases(), ElementsAre("started", "performed", "cancelled"));
}

// The game scene's fire control: the arena (lower two thirds) pulls the gamepad trigger that
// Fire is bound to; a button sits at the top left.
class FireControl : public DeviceInput {
protected:
    void SetUp() override {
        DeviceInput::SetUp();
        Listen(Action("Fire", "Button"), Binding("Fire", "<Gamepad>/rightTrigger"), "Fire", fire);
        // The area is in fractions of the screen from the bottom left, so it reaches up to 0.66 *
        // 960, about 634 pixels.
        headless.Spawn("Arena", R"({ "name": "Arena", "components": [
            { "type": "OnScreenControl", "controlPath": "<Gamepad>/rightTrigger",
              "areaMin": [0, 0], "areaMax": [1, 0.66] } ] })");
        // The reference resolution equals the screen's pixels, so a canvas unit is one pixel. The
        // button's 200 units cover y from 760 to 960, well above the arena.
        auto hud = headless.Spawn("Hud", R"({ "name": "Hud", "components": [
            { "type": "Canvas", "referenceResolution": [540, 960] } ],
            "children": [ { "name": "Restart", "components": [
                { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                  "pivot": [0, 1], "sizeDelta": [200, 200] },
                { "type": "Image" }, { "type": "Button" } ] } ] })");
        hud->FindChild("Restart")->GetComponent<engine::Button>()->onClick.listeners.Add(
            [this] { ++clicks; });
        // The screen size is set before the step, so that the first layout the tests rely on uses
        // it.
        engine::Screen::Set(kPixelsW, kPixelsH);
        Step();
    }
    Recorder fire;
    int clicks = 0;
};

TEST_F(FireControl, APressAndReleaseOverTheArenaFiresOnRelease) {
    // (135, 400) in points is (271, 159) in pixels from the bottom left, inside the arena.
    Feed({MouseButton(true, 135, 400)});
    // The trigger is pulled as soon as the press lands; letting go brings only the cancelled
    // phase.
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed"));
    Feed({MouseMove(150, 390, SDL_BUTTON_LMASK)});
    Feed({MouseButton(false, 150, 390)});
    // Moving about within the arena while pressed adds no phase of its own.
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
    fire.Clear();
    // 0.8 from the top is 192 pixels from the bottom, so the finger too lands in the arena.
    Feed({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.8f)});
    Feed({Finger(SDL_FINGERUP, 5, 0.5f, 0.8f)});
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed", "cancelled"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(FireControl, APressOnAUiControlNeverFiresTheGun) {
    // The button covers the top-left 100 x 100 points.
    Feed({MouseButton(true, 40, 40)});
    Feed({MouseButton(false, 40, 40)});
    // At (54, 864) pixels, this is on the button.
    Feed({Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f)});
    // Dragging from the button down over the arena does not fire either.
    Feed({Finger(SDL_FINGERMOTION, 9, 0.5f, 0.8f)});
    Feed({Finger(SDL_FINGERUP, 9, 0.5f, 0.8f)});
    EXPECT_THAT(fire.calls, IsEmpty());
    // The one click is the mouse's. The finger went down on the button but lifted over the arena,
    // so it counts neither as a click nor as a shot.
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace desktop_test
