/*
 * Builds small JSON assets whose one action is bound to composites, then checks what the
 * composites make of their parts. The bindings are joined as text, with the composite first and
 * its parts after it. A test loads and enables the asset, queues device values, runs a Step, and
 * then reads the action's value or the calls a Recorder collected. Controls keep their queued
 * values from one step to the next, so the order of steps matters. The variations sit in parameter
 * tables, where a new case is a new row.
 */
#include "tests/engine/input/InputTestSupport.h"

#include <gmock/gmock.h>

using namespace engine;
using input_test::Action;
using input_test::AssetJson;
using input_test::Binding;
using input_test::InputTest;
using input_test::Recorder;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {
// Four directions of keys, two keys per direction, like a WASD-and-arrows layout.
std::string KeyComposite(const std::string& kind) {
    // The composite's own binding has to come before its parts. The fourth argument marks the
    // composite here, and the fifth marks the parts below.
    std::string b = Binding("A", kind, "WASD", true);
    const char* parts[][3] = {{"up", "w", "upArrow"},
                              {"down", "s", "downArrow"},
                              {"left", "a", "leftArrow"},
                              {"right", "d", "rightArrow"}};
    // Entry 0 is the part name and entries 1 and 2 are its keys, so k starts at 1. Four rows of
    // two keys give eight part bindings, with each part name used twice.
    for (auto& p : parts)
        for (int k = 1; k < 3; ++k)
            b += "," + Binding("A", std::string("<Keyboard>/") + p[k], p[0], false, true);
    return b;
}

struct KeysCase {
    std::vector<std::string> held;
    Vec2 expected;
};

// One over the square root of two: the x and y of a diagonal of length 1.
constexpr float kDiagonal = 0.70710678f;
} // namespace

// The parameter is the composite's name as an asset spells it. Both names run through the same
// table, so they must behave alike.
class KeyComposites : public InputTest, public testing::WithParamInterface<const char*> {};

TEST_P(KeyComposites, FourPartsMakeADirection) {
    auto& asset = Load(AssetJson(Action("A", "Value"), KeyComposite(GetParam())));
    InputAction& a = Only(asset);
    asset.Enable();
    // The cases run in order on one enabled asset, so each begins with the keys the case before it
    // left down.
    const KeysCase cases[] = {
        {{}, {0, 0}},
        {{"w"}, {0, 1}},
        {{"upArrow"}, {0, 1}},
        {{"w", "upArrow"}, {0, 1}}, // two parts of one name are alternatives
        {{"w", "d"}, {kDiagonal, kDiagonal}},
        {{"s", "leftArrow"}, {-kDiagonal, -kDiagonal}},
        {{"a", "d"}, {0, 0}}, // opposites cancel
        {{"a", "d", "downArrow"}, {0, -1}},
    };
    for (const KeysCase& c : cases) {
        // All eight keys are queued for each case, up as well as down, which releases whatever the
        // last case held. With {"s", "leftArrow"} after {"w", "d"}, W and D go up as S and the
        // left arrow go down.
        for (const char* k :
             {"w", "a", "s", "d", "upArrow", "downArrow", "leftArrow", "rightArrow"})
            input().QueueKey(k, std::find(c.held.begin(), c.held.end(), k) != c.held.end());
        Step();
        Vec2 v = a.ReadValue<Vec2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << testing::PrintToString(c.held);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << testing::PrintToString(c.held);
        // Progress follows the composed vector, not the keys: A and D held together cancel to (0,
        // 0), so the action is not in progress although two keys are down.
        EXPECT_EQ(a.inProgress(), c.expected != Vec2(0, 0)) << testing::PrintToString(c.held);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyComposites, testing::Values("Dpad", "2DVector"));

// Follows one action from rest through two overlapping keys and back to rest, to show that a
// change of direction performs again without a new start.
TEST_F(InputTest, ACompositeActionStartsChangesAndEnds) {
    auto& asset = Load(AssetJson(Action("A", "Value"), KeyComposite("Dpad")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    const std::pair<const char*, bool> keys[] = {
        {"w", true}, {"d", true}, {"w", false}, {"d", false}};
    for (auto [key, down] : keys) {
        input().QueueKey(key, down);
        Step();
    }
    // W down gives started and performed, D down performs the diagonal, W up performs (1, 0), and
    // D up cancels. Call 0 is therefore the start, and calls 1 to 3 are the three performed values
    // checked below.
    ASSERT_THAT(rec.Phases(),
                ElementsAre("started", "performed", "performed", "performed", "cancelled"));
    EXPECT_EQ(rec.calls[1].value, Vec4(0, 1, 0, 0));
    EXPECT_NEAR(rec.calls[2].value.x, kDiagonal, 1e-5f);
    EXPECT_EQ(rec.calls[3].value, Vec4(1, 0, 0, 0));
    // The call names the key that drove it, not the composite.
    EXPECT_EQ(rec.calls[1].control, "/Keyboard/w");
}

namespace {
// The composite is written with its parameters, such as "2DVector(mode=1)", so the rows also cover
// the reading of parameters from an asset.
struct ModeCase {
    const char* composite;
    Vec2 stick;
    Vec2 expected;
};
// googletest finds this by the argument's type and prints it for a failing case; without it the
// struct would be shown as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.composite << " (" << c.stick.x << ", " << c.stick.y << ")";
}
} // namespace

class CompositeModes : public InputTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(CompositeModes, ReadTheirPartsAsTheModeSays) {
    std::string b = Binding("A", GetParam().composite, "Stick", true);
    // The stick is taken apart into four one-sided controls and the composite puts it together
    // again: for (0.3, 0.4), right gives 0.3 and up gives 0.4, while left and down stay at 0.
    for (const char* part : {"up", "down", "left", "right"})
        b += "," + Binding("A", std::string("<Gamepad>/leftStick/") + part, part, false, true);
    auto& asset = Load(AssetJson(Action("A", "Value"), b));
    asset.Enable();
    input().QueueValue("<Gamepad>/leftStick", GetParam().stick);
    Step();
    Vec2 v = Only(asset).ReadValue<Vec2>();
    EXPECT_NEAR(v.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(v.y, GetParam().expected.y, 1e-5f);
}

// In the digital modes a part counts as 0 or 1. For (0.6, 0.8) both parts are past the press
// point, giving (1, 1) in mode 1 and that vector scaled to length 1 in mode 0. For (0.3, 0.4)
// neither part is, so the result is zero. Analog mode passes both inputs through unchanged,
// including the negative one.
INSTANTIATE_TEST_SUITE_P(
    Modes, CompositeModes,
    // The format's numbers: 0 digital and normalized (the default), 1 digital, 2 analog.
    testing::Values(ModeCase{"2DVector(mode=2)", {0.3f, 0.4f}, {0.3f, 0.4f}},
                    ModeCase{"2DVector(mode=2)", {-0.6f, -0.8f}, {-0.6f, -0.8f}},
                    ModeCase{"2DVector", {0.3f, 0.4f}, {0, 0}}, // below the press point
                    ModeCase{"2DVector", {0.6f, 0.8f}, {kDiagonal, kDiagonal}},
                    ModeCase{"2DVector(mode=0)", {0.6f, 0.8f}, {kDiagonal, kDiagonal}},
                    ModeCase{"Dpad(mode=0)", {0, -0.9f}, {0, -1}},
                    ModeCase{"2DVector(mode=1)", {0, -0.9f}, {0, -1}},
                    ModeCase{"2DVector(mode=1)", {0.6f, 0.8f}, {1, 1}}));

TEST_F(InputTest, CompositeAndPlainBindingsOfOneActionShareIt) {
    // A stick and a composite of the other stick's directions, as menus navigate.
    std::string b = Binding("A", "<Gamepad>/dpad") + "," + Binding("A", "2DVector", "Sticks", true);
    // Each direction gets one part from each stick, eight in all, so the two sticks feed a single
    // composite and can work against each other.
    for (const char* part : {"up", "down", "left", "right"})
        for (const char* stick : {"leftStick", "rightStick"})
            b += "," +
                 Binding("A", std::string("<Gamepad>/") + stick + "/" + part, part, false, true);
    auto& asset = Load(AssetJson(Action("A", "Value"), b));
    asset.Enable();
    input().QueueValue("<Gamepad>/leftStick", Vec2(0, 1));
    input().QueueValue("<Gamepad>/rightStick", Vec2(0, -1));
    Step();
    // Up and down both compose 1, which leaves a y of 0. Two deflected sticks thus look like no
    // input to the action.
    EXPECT_FALSE(Only(asset).inProgress()); // up on one stick, down on the other
    input().QueueValue("<Gamepad>/dpad/left", 1.0f);
    Step();
    // The sticks still cancel out, so the dpad's own binding supplies the value.
    EXPECT_EQ(Only(asset).ReadValue<Vec2>(), Vec2(-1, 0));
    // The binding names the whole dpad, so that is the active control, even though the value was
    // queued on its left child.
    EXPECT_EQ(Only(asset).activeControl()->path(), "/Gamepad/dpad");
}

// ---- every kind, part by part --------------------------------------------------------------

namespace {
// Sets one control and states the action's value afterwards. The control keeps that value in later
// steps until another step changes it, so a release needs a step of its own with kOff.
struct PartStep {
    const char* control;
    Vec4 value;
    Vec4 expected; // the action's value after it
};
// The parts are a list of pairs, not a map, because a part name may occur twice: modifier2 is
// bound to both the left and the right Shift.
struct KindCase {
    const char* name;
    const char* composite;
    std::vector<std::pair<const char*, const char*>> parts; // part name, control path
    // Must suit what the composite yields, since Read uses it to choose the type it asks the
    // action for.
    InputValueType type;
    std::vector<PartStep> steps;
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// Widens the value to a Vec4 with zeros in the unused places, so one comparison loop serves all
// the kinds. Types other than Float and Vector2 are read as Vec3.
Vec4 Read(const InputAction& a, InputValueType type) {
    switch (type) {
    case InputValueType::Float:
        return Vec4(a.ReadValue<float>(), 0, 0, 0);
    case InputValueType::Vector2:
        return Vec4(a.ReadValue<Vec2>(), 0, 0);
    default:
        return Vec4(a.ReadValue<Vec3>(), 0);
    }
}

// A one-number value such as a key or trigger, held in x. The default of 1 is a full press.
constexpr Vec4 On(float v = 1) {
    return Vec4(v, 0, 0, 0);
}
constexpr Vec4 kOff(0, 0, 0, 0);
} // namespace

class CompositeKinds : public InputTest, public testing::WithParamInterface<KindCase> {};

// Plays a case's steps in order on one asset and compares all four components after each, so a
// stray value in an unused place would fail too.
TEST_P(CompositeKinds, ComposeTheirPartsIntoOneValue) {
    const KindCase& c = GetParam();
    std::string b = Binding("A", c.composite, "Composite", true);
    for (const auto& [part, path] : c.parts)
        b += "," + Binding("A", path, part, false, true);
    auto& asset = Load(AssetJson(Action("A", "Value"), b));
    // The tables spell part names in mixed case, such as "POSITIVE" and "Backward"; these must
    // load without a warning.
    EXPECT_TRUE(asset.warnings().empty());
    asset.Enable();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const PartStep& s = c.steps[i];
        // One control changes per step, which lets the modifier cases tell which key went down
        // first.
        input().QueueValue(s.control, s.value);
        Step();
        const Vec4 v = Read(Only(asset), c.type);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v[k], s.expected[k], 1e-5f) << c.name << " step " << i << " [" << k << "]";
    }
}

// The axis from 2 to 10 has its midpoint at 6: a right trigger at 0.5 gives 6 + 0.5 * 4 = 8, and a
// full left trigger gives 6 - 4 = 2. In 3D, forward 0.3 against backward 1 gives -0.7. The
// 3DVector mode numbers differ from 2DVector's: 1 is normalized and 2 is digital. Where the
// modifier must come first, a button pressed too early stays at 0 until it is released and pressed
// again. OneModifier on a stick has no such order, while TwoModifiers on a key does.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CompositeKinds,
    testing::Values(
        KindCase{"AxisNeitherSideWins",
                 "1DAxis",
                 {{"negative", "<Keyboard>/q"}, {"POSITIVE", "<Keyboard>/e"}},
                 InputValueType::Float,
                 {{"<Keyboard>/q", On(), On(-1)},
                  {"<Keyboard>/e", On(), kOff}, // both: the midpoint
                  {"<Keyboard>/q", kOff, On(1)}}},
        KindCase{"AxisPositiveWins",
                 "1DAxis(whichSideWins=1)",
                 {{"Negative", "<Keyboard>/q"}, {"Positive", "<Keyboard>/e"}},
                 InputValueType::Float,
                 {{"<Keyboard>/q", On(), On(-1)}, {"<Keyboard>/e", On(), On(1)}}},
        KindCase{"AxisNegativeWins",
                 "1DAxis(whichSideWins=2)",
                 {{"negative", "<Keyboard>/q"}, {"positive", "<Keyboard>/e"}},
                 InputValueType::Float,
                 {{"<Keyboard>/e", On(), On(1)}, {"<Keyboard>/q", On(), On(-1)}}},
        KindCase{"AxisOverARangeAndAnalog",
                 "1DAxis(minValue=2,maxValue=10)",
                 {{"negative", "<Gamepad>/leftTrigger"}, {"positive", "<Gamepad>/rightTrigger"}},
                 InputValueType::Float,
                 {{"<Gamepad>/rightTrigger", On(0.5f), On(8)},
                  {"<Gamepad>/rightTrigger", kOff, kOff}, // at rest, whatever its midpoint
                  {"<Gamepad>/leftTrigger", On(1), On(2)}}},
        KindCase{"VectorIn3DIsAnalogByDefault",
                 "3DVector",
                 {{"up", "<Keyboard>/e"},
                  {"down", "<Keyboard>/q"},
                  {"left", "<Keyboard>/a"},
                  {"right", "<Keyboard>/d"},
                  {"forward", "<Gamepad>/rightTrigger"},
                  {"Backward", "<Keyboard>/s"}},
                 InputValueType::Vector3,
                 {{"<Gamepad>/rightTrigger", On(0.3f), {0, 0, 0.3f, 0}},
                  {"<Keyboard>/d", On(), {1, 0, 0.3f, 0}},
                  {"<Keyboard>/q", On(), {1, -1, 0.3f, 0}},
                  {"<Keyboard>/s", On(), {1, -1, -0.7f, 0}}}},
        KindCase{"VectorIn3DNormalized",
                 "3DVector(mode=1)",
                 {{"up", "<Keyboard>/e"}, {"right", "<Keyboard>/d"}, {"forward", "<Keyboard>/w"}},
                 InputValueType::Vector3,
                 {{"<Keyboard>/d", On(), {1, 0, 0, 0}},
                  {"<Keyboard>/w", On(), {kDiagonal, 0, kDiagonal, 0}}}},
        KindCase{"VectorIn3DDigital",
                 "3DVector(mode=2)",
                 {{"forward", "<Gamepad>/rightTrigger"}, {"left", "<Keyboard>/a"}},
                 InputValueType::Vector3,
                 {{"<Gamepad>/rightTrigger", On(0.3f), kOff}, // below the press point
                  {"<Gamepad>/rightTrigger", On(0.6f), {0, 0, 1, 0}},
                  {"<Keyboard>/a", On(), {-1, 0, 1, 0}}}},
        KindCase{"ButtonWithOneModifierWantsTheModifierFirst",
                 "ButtonWithOneModifier",
                 {{"Modifier", "<Keyboard>/leftCtrl"}, {"BUTTON", "<Keyboard>/s"}},
                 InputValueType::Float,
                 {{"<Keyboard>/s", On(), kOff},
                  {"<Keyboard>/leftCtrl", On(), kOff}, // pressed after the button
                  {"<Keyboard>/s", kOff, kOff},
                  {"<Keyboard>/s", On(), On()},
                  {"<Keyboard>/leftCtrl", kOff, kOff}}},
        KindCase{"ButtonWithOneModifierInAnyOrder",
                 "ButtonWithOneModifier(modifiersOrder=2)",
                 {{"modifier", "<Keyboard>/leftCtrl"}, {"button", "<Keyboard>/s"}},
                 InputValueType::Float,
                 {{"<Keyboard>/s", On(), kOff}, {"<Keyboard>/leftCtrl", On(), On()}}},
        KindCase{"ButtonWithOneModifierOverridden",
                 "ButtonWithOneModifier(overrideModifiersNeedToBePressedFirst=true)",
                 {{"modifier", "<Keyboard>/leftCtrl"}, {"button", "<Keyboard>/s"}},
                 InputValueType::Float,
                 {{"<Keyboard>/s", On(), kOff}, {"<Keyboard>/leftCtrl", On(), On()}}},
        KindCase{"ButtonWithTwoModifiers",
                 "ButtonWithTwoModifiers",
                 {{"modifier1", "<Keyboard>/leftCtrl"},
                  {"modifier2", "<Keyboard>/leftShift"},
                  {"modifier2", "<Keyboard>/rightShift"},
                  {"button", "<Keyboard>/z"}},
                 InputValueType::Float,
                 {{"<Keyboard>/leftCtrl", On(), kOff},
                  {"<Keyboard>/z", On(), kOff}, // one modifier is not enough
                  {"<Keyboard>/z", kOff, kOff},
                  {"<Keyboard>/rightShift", On(), kOff},
                  {"<Keyboard>/z", On(), On()}}},
        KindCase{"OneModifierGatesAValueInAnyOrder",
                 "OneModifier",
                 {{"modifier", "<Keyboard>/leftAlt"}, {"Binding", "<Gamepad>/leftStick"}},
                 InputValueType::Vector2,
                 {{"<Gamepad>/leftStick", {0.5f, 0.25f, 0, 0}, kOff},
                  {"<Keyboard>/leftAlt", On(), {0.5f, 0.25f, 0, 0}},
                  {"<Gamepad>/leftStick", {0, -1, 0, 0}, {0, -1, 0, 0}},
                  {"<Keyboard>/leftAlt", kOff, kOff}}},
        KindCase{"TwoModifiersGateAButtonInOrder",
                 "TwoModifiers",
                 {{"modifier1", "<Keyboard>/leftCtrl"},
                  {"modifier2", "<Keyboard>/leftAlt"},
                  {"binding", "<Keyboard>/delete"}},
                 InputValueType::Float,
                 {{"<Keyboard>/delete", On(), kOff},
                  {"<Keyboard>/leftCtrl", On(), kOff},
                  {"<Keyboard>/leftAlt", On(), kOff}, // the key went down first
                  {"<Keyboard>/delete", kOff, kOff},
                  {"<Keyboard>/delete", On(), On()}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows that phases come from the composed value and not from the separate keys, using the default
// order of modifier first.
TEST_F(InputTest, ACompositeActionIsDrivenByWhatItsPartsCompose) {
    // The modifier alone composes nothing, so the action neither starts nor ends for it.
    std::string b = Binding("A", "ButtonWithOneModifier", "Save", true) + "," +
                    Binding("A", "<Keyboard>/leftCtrl", "modifier", false, true) + "," +
                    Binding("A", "<Keyboard>/s", "button", false, true);
    auto& asset = Load(AssetJson(Action("A", "Button"), b));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    input().QueueKey("leftCtrl", true);
    Step();
    // Ctrl is down, but the composite is still 0, so not even a start is reported.
    EXPECT_THAT(rec.calls, testing::IsEmpty());
    input().QueueKey("s", true);
    Step();
    // S stays held here; losing the modifier takes the composite back to 0, and that alone cancels
    // the action.
    input().QueueKey("leftCtrl", false);
    Step();
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled"));
    // The start is credited to S, whose press completed the composite, and not to the Ctrl key
    // held before it.
    EXPECT_EQ(rec.calls[0].control, "/Keyboard/s");
}
