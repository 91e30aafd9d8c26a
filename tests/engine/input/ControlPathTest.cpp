#include "engine/input/ControlPath.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;
using input_test::InputTest;
using testing::ElementsAreArray;

namespace {
struct PathCase {
    const char* path;
    std::vector<std::string> matches; // control paths, in device then control order
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.path;
}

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
        PathCase{"<Gamepad>/noSuchControl", {}}, PathCase{"<Toaster>/button", {}}));

TEST(ControlPath, MalformedPathsAreRefusedWithTheText) {
    for (const char* bad :
         {"", "/", "<Gamepad", "<>/x", "<Gamepad>//x", "<Gamepad>/{}", "<Gamepad>/a}b"}) {
        try {
            ControlPath::Parse(bad);
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const std::invalid_argument& e) {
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
    for (const Case& c : {Case{"touch*", "touch0", true}, Case{"touch*", "touch", true},
                          Case{"touch*", "primaryTouch", false}, Case{"*Stick", "leftStick", true},
                          Case{"l*t*k", "leftStick", true}, Case{"*", "", true},
                          Case{"a*c", "abcd", false}, Case{"A*", "apple", true}})
        EXPECT_EQ(InputNameMatches(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}
