/*
 * Checks how control paths are parsed and which controls they find. A path is resolved against the
 * devices the fixture provides, and the found controls are compared by their full paths. Further
 * tests change device usages while an action is enabled, add a device by its make, and call the
 * parser and the name matcher directly.
 */
#include "engine/input/ControlPath.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;
using input_test::InputTest;
using testing::ElementsAreArray;

namespace {
// The list is exact: an additional match, a missing one or a different order fails the case. An
// empty list means that the path is well formed but finds nothing.
struct PathCase {
    const char* path;
    std::vector<std::string> matches; // control paths, in device then control order
};

// Makes a failing case show its path instead of the struct's bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.path;
}

// Turns the found controls into their path strings, in the order FindControls gave them, so that a
// failure prints readable names.
std::vector<std::string> Resolve(InputSystem& input, const char* path) {
    std::vector<InputControl*> found;
    input.FindControls(path, found);
    std::vector<std::string> out;
    for (auto* c : found)
        out.push_back(c->path());
    return out;
}
} // namespace

class ControlPathMatch : public InputTest, public testing::WithParamInterface<PathCase> {};

TEST_P(ControlPathMatch, NamesTheControlsOfThePresentDevices) {
    EXPECT_THAT(Resolve(input(), GetParam().path), ElementsAreArray(GetParam().matches))
        << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ControlPathMatch,
    testing::Values(
        PathCase{"<Gamepad>/rightTrigger", {"/Gamepad/rightTrigger"}},
        // A base layout matches every device derived from it.
        PathCase{"<Pointer>/delta", {"/Mouse/delta", "/Pen/delta", "/Touchscreen/delta"}},
        PathCase{"<Keyboard>/w", {"/Keyboard/w"}},
        PathCase{"<keyboard>/UPARROW", {"/Keyboard/upArrow"}}, // names are case-insensitive
        PathCase{"<Gamepad>/leftStick/up", {"/Gamepad/leftStick/up"}},
        PathCase{"<Joystick>/stick/left", {"/Joystick/stick/left"}},
        PathCase{"/Mouse/leftButton", {"/Mouse/leftButton"}},
        PathCase{"<Touchscreen>/touch*/position",
                 {"/Touchscreen/touch0/position", "/Touchscreen/touch1/position",
                  "/Touchscreen/touch2/position", "/Touchscreen/touch3/position",
                  "/Touchscreen/touch4/position", "/Touchscreen/touch5/position",
                  "/Touchscreen/touch6/position", "/Touchscreen/touch7/position",
                  "/Touchscreen/touch8/position", "/Touchscreen/touch9/position"}},
        // Usages, on any device and at any depth.
        PathCase{"*/{Submit}",
                 {"/Keyboard/enter", "/Keyboard/numpadEnter", "/Gamepad/buttonSouth"}},
        PathCase{"*/{Cancel}", {"/Keyboard/escape", "/Gamepad/buttonEast"}},
        PathCase{"<XRController>/{Primary2DAxis}", {"/XRController/primary2DAxis"}},
        PathCase{"<Gamepad>/<Stick>", {"/Gamepad/leftStick", "/Gamepad/rightStick"}},
        PathCase{"<Gamepad>/<Button>{Submit}", {"/Gamepad/buttonSouth"}},
        PathCase{"<XRController>/deviceRotation", {"/XRController/deviceRotation"}},
        PathCase{"<Gamepad>/noSuchControl", {}}, PathCase{"<Toaster>/button", {}},
        // Names files use: bare digits, either side of a modifier, punctuation, characters.
        PathCase{"<Keyboard>/1", {"/Keyboard/digit1"}},
        PathCase{"<Keyboard>/0", {"/Keyboard/digit0"}},
        PathCase{"<Keyboard>/shift", {"/Keyboard/shift"}},
        PathCase{"<Keyboard>/ctrl", {"/Keyboard/ctrl"}},
        PathCase{"<Keyboard>/alt", {"/Keyboard/alt"}},
        PathCase{"<Keyboard>/semicolon", {"/Keyboard/semicolon"}},
        PathCase{"<Keyboard>/leftBracket", {"/Keyboard/leftBracket"}},
        PathCase{"<Keyboard>/period", {"/Keyboard/period"}},
        PathCase{"<Keyboard>/leftCommand", {"/Keyboard/leftMeta"}},
        PathCase{"<Keyboard>/numpadPlus", {"/Keyboard/numpadPlus"}},
        PathCase{"<Keyboard>/#(Z)", {"/Keyboard/z"}},
        PathCase{"<Keyboard>/#(7)", {"/Keyboard/digit7"}},
        PathCase{"<Keyboard>/#(/)", {"/Keyboard/slash"}},
        PathCase{"<Keyboard>/#(;)", {"/Keyboard/semicolon"}},
        PathCase{"<Keyboard>/#([)", {"/Keyboard/leftBracket"}},
        PathCase{"<Keyboard>/#(*)", {}}, // a character, not a wildcard
        PathCase{"<Touchscreen>/primaryTouch/tap", {"/Touchscreen/primaryTouch/tap"}},
        // Usages on controls, and on devices.
        PathCase{"<Joystick>/{Hatswitch}", {"/Joystick/hat"}},
        PathCase{"<Gamepad>/{Hatswitch}", {"/Gamepad/dpad"}},
        PathCase{"<XRController>{LeftHand}/trigger", {}}, // no hand said yet
        // A make of gamepad stands for a gamepad; its own button names too.
        PathCase{"<XInputController>/buttonSouth", {"/Gamepad/buttonSouth"}},
        PathCase{"<DualShockGamepad>/cross", {"/Gamepad/buttonSouth"}},
        PathCase{"<DualShockGamepad>/leftStick/up", {"/Gamepad/leftStick/up"}},
        PathCase{"<Gamepad>/y", {"/Gamepad/buttonNorth"}}));

TEST_F(InputTest, DevicesAreFoundByTheirUsages) {
    // The fixture already has one XRController, so the one added next is named XRController1. The
    // expected paths below rely on that.
    InputDevice& left = *input().FindDevice("XRController");
    InputDevice& right = input().AddDevice("XRController");
    input().SetDeviceUsages(left, {"LeftHand"});
    input().SetDeviceUsages(right, {"RightHand"});
    EXPECT_THAT(Resolve(input(), "<XRController>{LeftHand}/trigger"),
                ElementsAreArray({"/XRController/trigger"}));
    // A path may name a usage without any layout before it.
    EXPECT_THAT(Resolve(input(), "{RightHand}/trigger"),
                ElementsAreArray({"/XRController1/trigger"}));
    // Bindings follow a change of hands.
    auto& asset =
        Load(input_test::AssetJson(input_test::Action("A", "Button"),
                                   input_test::Binding("A", "<XRController>{LeftHand}/grip")));
    // The action is enabled before the hands are swapped, so the check covers bindings that are
    // already resolved.
    asset.Enable();
    std::vector<const InputControl*> bound;
    Only(asset).actionMap().GetBoundControls(Only(asset), bound);
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0]->path(), "/XRController/grip");
    // Between these two calls both controllers are right hands, so the binding is looked at once
    // both are set.
    input().SetDeviceUsages(left, {"RightHand"});
    input().SetDeviceUsages(right, {"LeftHand"});
    // Emptied so that the size check counts just the controls reported after the swap.
    bound.clear();
    Only(asset).actionMap().GetBoundControls(Only(asset), bound);
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0]->path(), "/XRController1/grip");
}

// Asking for a make gives an ordinary Gamepad, numbered because the fixture already has one. The
// pad then answers to the name of a different make too, while a keyboard answers to neither.
TEST_F(InputTest, AMakeOfDeviceIsMadeAsItsKind) {
    InputDevice& pad = input().AddDevice("XInputController");
    EXPECT_EQ(pad.layout(), "Gamepad");
    EXPECT_EQ(pad.name(), "Gamepad1");
    EXPECT_TRUE(pad.IsA("DualShockGamepad"));
    EXPECT_FALSE(input().FindDevice("Keyboard")->IsA("XInputController"));
}

TEST(ControlPath, MalformedPathsAreRefusedWithTheText) {
    // Covers paths with no content, unclosed brackets, empty names between brackets or slashes, a
    // stray closing brace, and text after the closing parenthesis of #(...).
    for (const char* bad : {"", "/", "<Gamepad", "<>/x", "<Gamepad>//x", "<Gamepad>/{}",
                            "<Gamepad>/a}b", "<Keyboard>/#(a", "<Keyboard>/#(a)b"}) {
        try {
            ControlPath::Parse(bad);
            // Reached when Parse returns normally. An exception of another type isn't caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const std::invalid_argument& e) {
            // The message must quote the refused path, so that an asset's author can find it. For
            // the empty path that means a bare pair of quotes.
            EXPECT_THAT(e.what(), testing::HasSubstr(std::string("\"") + bad + "\"")) << bad;
        }
    }
}

TEST(ControlPath, WildcardsMatchAnyRunOfCharacters) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The pattern has to cover the whole name: "a*c" fails on "abcd" because the d is left over. A
    // star may also stand for nothing, as in "touch*" against "touch". In "l*t*k" the stars take
    // "ef" and "Stic" from "leftStick". Letters match in either case.
    for (const Case& c : {Case{"touch*", "touch0", true}, Case{"touch*", "touch", true},
                          Case{"touch*", "primaryTouch", false}, Case{"*Stick", "leftStick", true},
                          Case{"l*t*k", "leftStick", true}, Case{"*", "", true},
                          Case{"a*c", "abcd", false}, Case{"A*", "apple", true}})
        EXPECT_EQ(InputNameMatches(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}
