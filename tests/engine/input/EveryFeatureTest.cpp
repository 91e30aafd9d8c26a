// One asset written the way other projects write theirs, using every part of the format this
// engine reads: it loads without a warning, and each action does what its bindings say.
#include "tests/engine/input/InputTestSupport.h"

#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <sstream>

using namespace engine;
using input_test::InputTest;
using input_test::Recorder;
using testing::ElementsAreArray;

namespace {
// The macro must expand to a string literal, since it is joined to the rest of the path by literal
// concatenation.
const char* const kEveryFeature =
    HEROGATE_TEST_DATA_DIR "/../engine/input/data/EveryFeature.inputactions";

// Reads the whole file as text. A file that can't be opened gives an empty string, with no error
// reported here.
std::string ReadEveryFeature() {
    std::ifstream in(kEveryFeature);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr float kFrame = 1.0f / 16;

// One row drives the devices and lists the complete run of phases that one action must report. The
// name also becomes part of the test's name, so it has to be unique and made of characters
// googletest accepts there.
struct Feature {
    const char* name;
    const char* action;
    // Drives the input; `step(n)` runs n frames of 1/16 s.
    std::function<void(InputSystem&, const std::function<void(int)>& step)> drive;
    std::vector<std::string> phases;
    // For an action that performs on release this is 0, because the control is already back at
    // rest by then.
    Vec4 performedValue; // of the first performed callback
};
// Prints the row's name for a failing case, as the struct holds a function and has no useful form
// of its own.
void PrintTo(const Feature& f, std::ostream* os) {
    *os << f.name;
}

void Key(InputSystem& in, const char* key, bool down) {
    in.QueueKey(key, down);
}
} // namespace

class EveryFeature : public InputTest, public testing::WithParamInterface<Feature> {};

// The asset is loaded afresh for each row, so no press or timer carries over from one feature to
// the next.
TEST_P(EveryFeature, LoadsWithoutAWarningAndEachActionDoesWhatItsBindingsSay) {
    // Has to exist before Load, or warnings logged during loading would be missed.
    LogCapture warnings;
    auto& asset = Load(ReadEveryFeature());
    // Warnings are checked in two places: the list kept by the asset and the text sent to the log.
    EXPECT_THAT(asset.warnings(), testing::IsEmpty());
    EXPECT_THAT(warnings.Texts(LogLevel::Warning), testing::IsEmpty());
    const Feature& f = GetParam();
    Recorder rec;
    // Listens to the row's action alone; other actions that share its keys can't add phases to the
    // record.
    rec.Listen(*asset.FindAction(f.action, true));
    // A path with {LeftHand} finds no controller until a device has that usage, so it is set
    // before the actions are enabled.
    input().SetDeviceUsages(*input().FindDevice("XRController"), {"LeftHand"});
    asset.Enable();
    // One frame at rest. The recorder is already listening, so an action that fired merely from
    // being enabled would add a phase and fail the row.
    Step(1, kFrame);
    f.drive(input(), [this](int n) { Step(n, kFrame); });
    // The whole sequence must match, so an unexpected cancel or repeat fails, not just a missing
    // phase.
    EXPECT_THAT(rec.Phases(), ElementsAreArray(f.phases));
    for (const auto& call : rec.calls)
        if (call.phase == "performed") {
            // Compares the first performed call and then leaves the loop. Later ones may hold
            // other values, as when a second key joins the first.
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(call.value[k], f.performedValue[k], 1e-4f) << "[" << k << "]";
            break;
        }
}

// The rows share one asset and name the action as map/action. Input queued before a single step is
// still handled change by change, so two keys in one frame can give two performed calls. Where a
// row has several frames, their number is part of the case: it sets how long a key is held or how
// long the gap between two taps lasts.
INSTANTIATE_TEST_SUITE_P(
    Actions, EveryFeature,
    testing::Values(Feature{"StickDeadzoneOnAMakeOfGamepad",
                            "Play/Move",
                            [](InputSystem& in, auto step) {
                                // Lies inside the deadzone and must produce no call, as the
                                // expected phases have room for just the second push.
                                in.QueueValue("<Gamepad>/leftStick", Vec2(0.1f, 0));
                                step(1);
                                // Comes out as 0.5 instead of 0.55: the deadzone rescales what
                                // lies beyond its lower edge.
                                in.QueueValue("<Gamepad>/leftStick", Vec2(0, 0.55f));
                                step(1);
                            },
                            {"started", "performed"},
                            {0, 0.5f, 0, 0}},
                    Feature{"KeysWithPartNamesInAnyCase",
                            "Play/Move",
                            [](InputSystem& in, auto step) {
                                // The same action as the stick above, now driven by a key: S alone
                                // gives (0, -1).
                                Key(in, "s", true);
                                step(1);
                            },
                            {"started", "performed"},
                            {0, -1, 0, 0}},
                    Feature{"ProcessorsInOrder",
                            "Play/Steer",
                            [](InputSystem& in, auto step) {
                                // The input has length 0.5, while the expected (-1.2, 1.6) has
                                // length 2 and x flipped. That fits scaling to length 1, giving
                                // (0.6, 0.8), then flipping x and doubling.
                                in.QueueValue("<Gamepad>/rightStick", Vec2(0.3f, 0.4f));
                                step(1);
                            },
                            {"started", "performed"},
                            {-1.2f, 1.6f, 0, 0}},
                    Feature{"AHatByItsUsage",
                            "Play/Steer",
                            [](InputSystem& in, auto step) {
                                // Left is (-1, 0) and is expected as (2, 0), so x is flipped and
                                // the length is 2 here as well.
                                in.QueueValue("<Joystick>/hat/left", 1.0f);
                                step(1);
                            },
                            {"started", "performed"},
                            {2, 0, 0, 0}},
                    Feature{"AnAxisWhosePositiveSideWins",
                            "Play/Zoom",
                            [](InputSystem& in, auto step) {
                                // Minus is handled first and gives the -1 that is checked. Equals
                                // then changes the axis again while minus is held, which accounts
                                // for the second performed call.
                                Key(in, "minus", true);
                                Key(in, "equals", true);
                                step(1);
                            },
                            {"started", "performed", "performed"},
                            {-1, 0, 0, 0}},
                    Feature{"AVectorIn3D",
                            "Play/Fly",
                            [](InputSystem& in, auto step) {
                                // E alone gives (0, 1, 0), the value checked; the up arrow then
                                // adds its part and performs a second time within the same frame.
                                Key(in, "e", true);
                                Key(in, "upArrow", true);
                                step(1);
                            },
                            {"started", "performed", "performed"},
                            {0, 1, 0, 0}},
                    Feature{"AnAxisThroughFiveProcessors",
                            "Play/Throttle",
                            [](InputSystem& in, auto step) {
                                // Checks just the two ends of the chain: 0.5 goes in and -1 comes
                                // out. A change to one processor or to their order can show up
                                // here.
                                in.QueueValue("<Gamepad>/rightTrigger", 0.5f);
                                step(1);
                            },
                            {"started", "performed"},
                            {-1, 0, 0, 0}},
                    Feature{"TapOrSlowTap",
                            "Play/Jump",
                            [](InputSystem& in, auto step) {
                                // Ten frames hold the key for 0.625 s, too long for the tap, so
                                // the slow tap has to perform. It does so on release, hence the
                                // value 0, and the failed tap must not report a cancel.
                                Key(in, "space", true);
                                step(10);
                                Key(in, "space", false);
                                step(1);
                            },
                            {"started", "performed"},
                            {0, 0, 0, 0}},
                    Feature{"AHoldOnAKeyByItsCharacter",
                            "Play/Charge",
                            [](InputSystem& in, auto step) {
                                // Eight frames are 0.5 s. The hold performs while the key is still
                                // down, so the value is 1, and letting go afterwards cancels.
                                Key(in, "c", true);
                                step(8);
                                Key(in, "c", false);
                                step(1);
                            },
                            {"started", "performed", "cancelled"},
                            {1, 0, 0, 0}},
                    Feature{"ADoubleTapOnEitherShift",
                            "Play/Dash",
                            [](InputSystem& in, auto step) {
                                // The two taps come from different Shift keys and still count as
                                // one double tap. Each press lasts one frame, with two frames
                                // between them, and the action performs at the second release with
                                // the value 0.
                                Key(in, "leftShift", true);
                                step(1);
                                Key(in, "leftShift", false);
                                step(2);
                                Key(in, "rightShift", true);
                                step(1);
                                Key(in, "rightShift", false);
                                step(1);
                            },
                            {"started", "performed"},
                            {0, 0, 0, 0}},
                    Feature{"ATouchTapPerformingOnRelease",
                            "Play/Throw",
                            [](InputSystem& in, auto step) {
                                // The touch begins and ends at the same point one frame apart, so
                                // it counts as a tap. The checked value is 0, since the action
                                // performs as the control returns to rest.
                                in.QueueTouch(0, TouchPhase::Began, {50, 50});
                                step(1);
                                in.QueueTouch(0, TouchPhase::Ended, {50, 50});
                                step(2);
                            },
                            {"started", "performed"},
                            {0, 0, 0, 0}},
                    Feature{"ALeftHandsTriggerOnPressAndRelease",
                            "Play/Pump",
                            [](InputSystem& in, auto step) {
                                // Performs on both edges: first with 1 on the press, which is the
                                // value checked, and again on the release. No cancel is expected
                                // in between or after.
                                in.QueueValue("<XRController>/trigger", 1.0f);
                                step(1);
                                in.QueueValue("<XRController>/trigger", 0.0f);
                                step(1);
                            },
                            {"started", "performed", "performed"},
                            {1, 0, 0, 0}},
                    Feature{"CtrlThenF",
                            "Play/Fire",
                            [](InputSystem& in, auto step) {
                                // Ctrl goes down a frame before F, which meets the default order
                                // of modifier first. The right Ctrl key is used to show that the
                                // binding isn't tied to the left one.
                                Key(in, "rightCtrl", true);
                                step(1);
                                Key(in, "f", true);
                                step(1);
                            },
                            {"started", "performed"},
                            {1, 0, 0, 0}},
                    Feature{"OneThenCtrlAltInAnyOrder",
                            "Play/Fire",
                            [](InputSystem& in, auto step) {
                                // The digit is queued ahead of both modifiers, so this works only
                                // if the binding accepts any order. The value becomes 1 when Ctrl,
                                // the last of the three, goes down.
                                Key(in, "digit1", true);
                                Key(in, "leftAlt", true);
                                Key(in, "leftCtrl", true);
                                step(1);
                            },
                            {"started", "performed"},
                            {1, 0, 0, 0}},
                    Feature{
                        "ADragWithTheRightButton",
                        "Tools/Pan",
                        [](InputSystem& in, auto step) {
                            in.QueuePointerMove({10, 10}); // moved, and still, without the button
                            step(2);
                            // Pressing without moving adds no motion. It gets a frame of its own,
                            // so the move that follows starts from (10, 10) with the button
                            // already down.
                            in.QueuePointerDown({10, 10}, PointerKind::Mouse, MouseButton::Right);
                            step(1);
                            // From (10, 10) to (14, 7) is a delta of (4, -3), the value expected
                            // from the action.
                            in.QueuePointerMove({14, 7});
                            step(1);
                        },
                        {"started", "performed"},
                        {4, -3, 0, 0}},
                    Feature{"TwoModifiersAfterTheirKey",
                            "Tools/Nudge",
                            [](InputSystem& in, auto step) {
                                // The key is held for a full frame before the modifiers arrive,
                                // and the action must still start once both are down.
                                Key(in, "semicolon", true);
                                step(1);
                                Key(in, "leftShift", true);
                                Key(in, "leftCtrl", true);
                                step(1);
                            },
                            {"started", "performed"},
                            {1, 0, 0, 0}},
                    Feature{"AKeyByACharacterThatIsASlash",
                            "Tools/Quit",
                            [](InputSystem& in, auto step) {
                                // A slash also separates the pieces of a path, so a binding that
                                // names this key by its character works only if the parser doesn't
                                // split it there.
                                Key(in, "slash", true);
                                step(1);
                            },
                            {"started", "performed"},
                            {1, 0, 0, 0}},
                    Feature{"AnOlderPassThrough",
                            "Older/Look",
                            [](InputSystem& in, auto step) {
                                // A pass-through action reports performed with no start before it.
                                // The pen is used here in place of the mouse.
                                in.QueuePointerMove({5, 5}, PointerKind::Pen);
                                step(1);
                            },
                            {"performed"},
                            {5, 5, 0, 0}},
                    Feature{"AnOlderContinuousAction",
                            "Older/Aim",
                            [](InputSystem& in, auto step) {
                                // The value is queued once, yet three frames give three performed
                                // calls: a continuous action repeats for as long as the stick is
                                // held.
                                in.QueueValue("<Gamepad>/leftStick", Vec2(1, 0));
                                step(3);
                            },
                            {"started", "performed", "performed", "performed"},
                            {1, 0, 0, 0}},
                    Feature{"AnOlderBindingInsideItsAction",
                            "Older/Use",
                            [](InputSystem& in, auto step) {
                                // Press and release are in separate frames: the press gives
                                // started and performed with 1, and the release cancels.
                                Key(in, "enter", true);
                                step(1);
                                Key(in, "enter", false);
                                step(1);
                            },
                            {"started", "performed", "cancelled"},
                            {1, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });
