/*
 * Tests two steps of one pipeline: text such as "scale(factor=2),invert" is parsed into a list of
 * names with their parameters, and that list is then run over a Vec4 together with its value type.
 * The parser cases fix what is accepted and what is refused with std::invalid_argument. The
 * processor cases feed parsed lists straight into Apply, so a failure there may come from either
 * step. Validate is tested apart from Apply, as a check on one parsed entry.
 */
#include "engine/input/NameAndParameters.h"
#include "engine/input/InputProcessors.h"

#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;

TEST(NameAndParameters, ParsesListsWithParameters) {
    // The spaces before and after "invert" must not end up in its name, and an entry without
    // parentheses has an empty parameter list.
    auto list = ParseNameAndParametersList("scaleVector2(x=2,y=-1), invert ,tap(duration=0.2)");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "scaleVector2");
    ASSERT_EQ(list[0].parameters.size(), 2u);
    EXPECT_EQ(list[0].parameters[1].key, "y");
    // Number takes a fallback for a missing key: "y" is present, so -1 wins over 0, while "absent"
    // below yields the 7 passed in.
    EXPECT_FLOAT_EQ(list[0].Number("y", 0), -1);
    EXPECT_EQ(list[1].name, "invert");
    EXPECT_TRUE(list[1].parameters.empty());
    EXPECT_FLOAT_EQ(list[2].Number("duration", 0), 0.2f);
    EXPECT_FLOAT_EQ(list[2].Number("absent", 7), 7);
    EXPECT_TRUE(ParseNameAndParametersList("").empty());
    EXPECT_TRUE(ParseNameAndParametersList("   ").empty());
    EXPECT_EQ(ParseNameAndParameters("2DVector(mode=2)").name, "2DVector");
}

TEST(NameAndParameters, MalformedTextIsRefused) {
    // The faults in turn: an unclosed parenthesis, a stray closing one, a parameter with no value,
    // an empty entry, a trailing comma, parameters with no name, a space inside a name, nested
    // parentheses, and a trailing comma among the parameters.
    for (const char* bad : {"scale(", "scale)", "scale(factor)", "a,,b", "a,", "(x=1)", "sc ale",
                            "a(b=(1))", "scale(factor=1,)"})
        EXPECT_THROW(ParseNameAndParametersList(bad), std::invalid_argument) << bad;
    // The single-entry parser refuses a list instead of returning its first entry.
    EXPECT_THROW(ParseNameAndParameters("a,b"), std::invalid_argument);
}

TEST(InputProcessors, ChangeTheValueAsTheirNameAndParametersSay) {
    struct Case {
        const char* processors;
        InputValueType type;
        Vec4 in, out;
    };
    // Worked by hand for stickDeadzone with its defaults: (0.3, 0.4) has length 0.5, which becomes
    // (0.5 - 0.125) / (0.925 - 0.125) = 0.46875; times the direction (0.6, 0.8) that gives
    // (0.28125, 0.375). Lengths below min become 0 and those above max become 1. A normalize range
    // of zero width gives 0.
    const Case cases[] = {
        {"invert", InputValueType::Float, {0.5f, 0, 0, 0}, {-0.5f, 0, 0, 0}},
        {"scale(factor=3)", InputValueType::Float, {0.5f, 0, 0, 0}, {1.5f, 0, 0, 0}},
        {"clamp(min=-1,max=0.25)", InputValueType::Float, {0.5f, 0, 0, 0}, {0.25f, 0, 0, 0}},
        {"invertVector2(invertX=false)", InputValueType::Vector2, {1, 2, 0, 0}, {1, -2, 0, 0}},
        {"invertVector2", InputValueType::Vector2, {1, 2, 0, 0}, {-1, -2, 0, 0}},
        {"scaleVector2(x=2,y=0.5)", InputValueType::Vector2, {1, 2, 0, 0}, {2, 1, 0, 0}},
        {"normalizeVector2", InputValueType::Vector2, {3, 4, 0, 0}, {0.6f, 0.8f, 0, 0}},
        {"normalizeVector2", InputValueType::Vector2, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"scaleVector3(z=2),invertVector3(invertX=false,invertY=false)",
         InputValueType::Vector3,
         {1, 1, 1, 0},
         {1, 1, -2, 0}},
        // In order: scale, then invert.
        {"scale(factor=2),invert", InputValueType::Float, {1, 0, 0, 0}, {-2, 0, 0, 0}},
        {"invertVector3", InputValueType::Vector3, {1, -2, 3, 0}, {-1, 2, -3, 0}},
        {"scale", InputValueType::Float, {0.5f, 0, 0, 0}, {0.5f, 0, 0, 0}},
        {"clamp(min=-0.5,max=0.5)", InputValueType::Float, {-0.9f, 0, 0, 0}, {-0.5f, 0, 0, 0}},
        {"normalizeVector3", InputValueType::Vector3, {0, 3, 4, 0}, {0, 0.6f, 0.8f, 0}},
        // normalize: [min, max] onto [0, 1], or onto [-1, 1] when zero lies above min.
        {"normalize(min=10,max=20)", InputValueType::Float, {15, 0, 0, 0}, {0.5f, 0, 0, 0}},
        {"normalize(min=-1,max=3,zero=1)", InputValueType::Float, {3, 0, 0, 0}, {1, 0, 0, 0}},
        {"normalize(min=-1,max=3,zero=1)", InputValueType::Float, {1, 0, 0, 0}, {0, 0, 0, 0}},
        {"normalize(min=-1,max=3,zero=1)", InputValueType::Float, {-1, 0, 0, 0}, {-1, 0, 0, 0}},
        {"normalize(min=2,max=2)", InputValueType::Float, {2, 0, 0, 0}, {0, 0, 0, 0}},
        // stickDeadzone(min=0.125, max=0.925): the length, with the direction kept.
        {"stickDeadzone", InputValueType::Vector2, {0.1f, 0, 0, 0}, {0, 0, 0, 0}},
        {"stickDeadzone", InputValueType::Vector2, {0, -0.525f, 0, 0}, {0, -0.5f, 0, 0}},
        {"stickDeadzone", InputValueType::Vector2, {0.6f, 0.8f, 0, 0}, {0.6f, 0.8f, 0, 0}},
        {"stickDeadzone", InputValueType::Vector2, {0.3f, 0.4f, 0, 0}, {0.28125f, 0.375f, 0, 0}},
        {"stickDeadzone(min=0.2,max=0.6)",
         InputValueType::Vector2,
         {0, 0.4f, 0, 0},
         {0, 0.5f, 0, 0}},
        {"stickDeadzone(min=0.2,max=0.6)", InputValueType::Vector2, {0, 0.19f, 0, 0}, {0, 0, 0, 0}},
        // axisDeadzone: the same on an axis, its sign kept.
        {"axisDeadzone", InputValueType::Float, {0.1f, 0, 0, 0}, {0, 0, 0, 0}},
        {"axisDeadzone", InputValueType::Float, {-0.525f, 0, 0, 0}, {-0.5f, 0, 0, 0}},
        {"axisDeadzone", InputValueType::Float, {0.99f, 0, 0, 0}, {1, 0, 0, 0}},
        {"AxisDeadzone(min=0.5,max=1)", InputValueType::Float, {-0.75f, 0, 0, 0}, {-0.5f, 0, 0, 0}},
        // A processor for another value type, or one kept only as data, leaves the value alone.
        {"invert", InputValueType::Vector2, {1, 2, 0, 0}, {1, 2, 0, 0}},
        {"stickDeadzone", InputValueType::Float, {0.1f, 0, 0, 0}, {0.1f, 0, 0, 0}},
        {"compensateRotation", InputValueType::Vector2, {0.1f, 0, 0, 0}, {0.1f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The loop below checks all four components, so a processor that disturbs the ones its
        // value type does not use fails too.
        Vec4 v = InputProcessors::Apply(ParseNameAndParametersList(c.processors), c.in, c.type);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(v[i], c.out[i], 1e-5f) << c.processors << " [" << i << "]";
    }
}

TEST(InputProcessors, AppliedProcessorsNeedNumericParameters) {
    // "big" is not a number, so scale is refused; "true" passes because the invert flags are
    // written as booleans.
    EXPECT_THROW(InputProcessors::Validate(ParseNameAndParameters("scale(factor=big)")),
                 std::invalid_argument);
    EXPECT_NO_THROW(
        InputProcessors::Validate(ParseNameAndParameters("invertVector2(invertX=true)")));
    // Kept-only processors are not checked.
    EXPECT_NO_THROW(InputProcessors::Validate(ParseNameAndParameters("custom(mode=fancy)")));
}
