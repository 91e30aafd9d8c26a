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
    std::string b = Binding("A", kind, "WASD", true);
    const char* parts[][3] = {{"up", "w", "upArrow"},
                              {"down", "s", "downArrow"},
                              {"left", "a", "leftArrow"},
                              {"right", "d", "rightArrow"}};
    for (auto& p : parts)
        for (int k = 1; k < 3; ++k)
            b += "," + Binding("A", std::string("<Keyboard>/") + p[k], p[0], false, true);
    return b;
}

struct KeysCase {
    std::vector<std::string> held;
    Vec2 expected;
};

constexpr float kDiagonal = 0.70710678f;
} // namespace

class KeyComposites : public InputTest, public testing::WithParamInterface<const char*> {};

TEST_P(KeyComposites, FourPartsMakeADirection) {
    auto& asset = Load(AssetJson(Action("A", "Value"), KeyComposite(GetParam())));
    InputAction& a = Only(asset);
    asset.Enable();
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
        for (const char* k :
             {"w", "a", "s", "d", "upArrow", "downArrow", "leftArrow", "rightArrow"})
            input().QueueKey(k, std::find(c.held.begin(), c.held.end(), k) != c.held.end());
        Step();
        Vec2 v = a.ReadValue<Vec2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << testing::PrintToString(c.held);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << testing::PrintToString(c.held);
        EXPECT_EQ(a.inProgress(), c.expected != Vec2(0, 0)) << testing::PrintToString(c.held);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyComposites, testing::Values("Dpad", "2DVector"));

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
    ASSERT_THAT(rec.Phases(),
                ElementsAre("started", "performed", "performed", "performed", "cancelled"));
    EXPECT_EQ(rec.calls[1].value, Vec4(0, 1, 0, 0));
    EXPECT_NEAR(rec.calls[2].value.x, kDiagonal, 1e-5f);
    EXPECT_EQ(rec.calls[3].value, Vec4(1, 0, 0, 0));
    EXPECT_EQ(rec.calls[1].control, "/Keyboard/w");
}

namespace {
struct ModeCase {
    const char* composite;
    Vec2 stick;
    Vec2 expected;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.composite << " (" << c.stick.x << ", " << c.stick.y << ")";
}
} // namespace

class CompositeModes : public InputTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(CompositeModes, ReadTheirPartsAsTheModeSays) {
    std::string b = Binding("A", GetParam().composite, "Stick", true);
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

INSTANTIATE_TEST_SUITE_P(
    Modes, CompositeModes,
    testing::Values(ModeCase{"2DVector(mode=0)", {0.3f, 0.4f}, {0.3f, 0.4f}},
                    ModeCase{"2DVector(mode=0)", {-0.6f, -0.8f}, {-0.6f, -0.8f}},
                    ModeCase{"2DVector", {0.3f, 0.4f}, {0, 0}}, // below the press point
                    ModeCase{"2DVector", {0.6f, 0.8f}, {kDiagonal, kDiagonal}},
                    ModeCase{"2DVector(mode=1)", {0, -0.9f}, {0, -1}},
                    ModeCase{"2DVector(mode=2)", {0.6f, 0.8f}, {1, 1}}));

TEST_F(InputTest, CompositeAndPlainBindingsOfOneActionShareIt) {
    // A stick and a composite of the other stick's directions, as menus navigate.
    std::string b = Binding("A", "<Gamepad>/dpad") + "," + Binding("A", "2DVector", "Sticks", true);
    for (const char* part : {"up", "down", "left", "right"})
        for (const char* stick : {"leftStick", "rightStick"})
            b += "," +
                 Binding("A", std::string("<Gamepad>/") + stick + "/" + part, part, false, true);
    auto& asset = Load(AssetJson(Action("A", "Value"), b));
    asset.Enable();
    input().QueueValue("<Gamepad>/leftStick", Vec2(0, 1));
    input().QueueValue("<Gamepad>/rightStick", Vec2(0, -1));
    Step();
    EXPECT_FALSE(Only(asset).inProgress()); // up on one stick, down on the other
    input().QueueValue("<Gamepad>/dpad/left", 1.0f);
    Step();
    EXPECT_EQ(Only(asset).ReadValue<Vec2>(), Vec2(-1, 0));
    EXPECT_EQ(Only(asset).activeControl()->path(), "/Gamepad/dpad");
}
