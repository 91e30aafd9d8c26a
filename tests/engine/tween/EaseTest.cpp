/*
 * Checks the easing curves by shared properties and by sample values. All curves must hit 0 and 1
 * exactly and clamp outside that range; Out and InOut curves are also tested for symmetry, and
 * those without overshoot or bounce for a steady rise. Curve families are told apart by the text
 * of EaseName and by enum order, so renaming or reordering curves changes what is tested. The
 * suites run once per curve or sample.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

// testing::Range steps through the curves.
namespace engine {
// testing::Range moves on by adding an int step to the value. The operator sits in the namespace
// of Ease so that argument-dependent lookup finds it from inside the test library's templates.
Ease operator+(Ease e, int n) {
    return static_cast<Ease>(static_cast<int>(e) + n);
}
} // namespace engine

namespace {
// Becomes the suffix of the test name, so curve names must be unique and made of letters, digits
// or underscores.
std::string Name(const testing::TestParamInfo<Ease>& info) {
    return std::string(EaseName(info.param));
}
// Looks at the start of the name only, so InOut curves, which begin with "In", are not taken for
// Out curves.
bool IsOut(Ease e) {
    return EaseName(e).substr(0, 3) == "Out";
}
bool IsInOut(Ease e) {
    return EaseName(e).substr(0, 5) == "InOut";
}
// The matching In curve of an Out curve (families are laid out In, Out, InOut).
Ease InOf(Ease out) {
    // Valid for Out curves only: for others, one step back in the enum lands on an unrelated curve
    // or before the first.
    return static_cast<Ease>(static_cast<int>(out) - 1);
}
} // namespace

class EveryEase : public testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroEndsAtOneAndClampsOutside) {
    const Ease e = GetParam();
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    // Comparisons with NaN are false, so it can slip through a clamp built from them and needs a
    // defined result.
    EXPECT_EQ(EaseValue(e, NAN), 0.0f);
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        EXPECT_TRUE(std::isfinite(EaseValue(e, t))) << t;
}

TEST_P(EveryEase, OutIsTheMirrorOfInAndInOutIsSymmetric) {
    const Ease e = GetParam();
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f}) {
        if (IsOut(e)) {
            // An Out curve is its In curve turned by half a circle. For OutQuad at 0.25 this gives
            // 1 - 0.75 * 0.75 = 0.4375.
            EXPECT_NEAR(EaseValue(e, t), 1 - EaseValue(InOf(e), 1 - t), 1e-5f) << t;
        }
        if (IsInOut(e)) {
            // Points at equal distance from the middle must add up to 1: InOutQuad gives 0.125 at
            // 0.25, so it must give 0.875 at 0.75.
            EXPECT_NEAR(EaseValue(e, t), 1 - EaseValue(e, 1 - t), 1e-5f) << t;
        }
    }
    if (IsInOut(e)) {
        // The two halves meet here, at a point the list above leaves out.
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-6f);
    }
}

class SteadyEase : public testing::TestWithParam<Ease> {};

TEST_P(SteadyEase, RisesSteadilyWithoutOvershoot) {
    const Ease e = GetParam();
    float previous = 0;
    for (int i = 1; i <= 200; ++i) {
        float v = EaseValue(e, static_cast<float>(i) / 200);
        // Flat stretches are allowed, and the small tolerance covers float rounding between
        // neighbouring samples.
        EXPECT_GE(v, previous - 1e-6f) << i;
        EXPECT_LE(v, 1.0f + 1e-6f) << i;
        previous = v;
    }
}

// The end of testing::Range is exclusive, so kEaseCount itself is not run as a curve.
INSTANTIATE_TEST_SUITE_P(Curves, EveryEase,
                         testing::Range(Ease::Linear, static_cast<Ease>(kEaseCount)), Name);

// Back and elastic curves overshoot and bounce curves bounce: every other one rises steadily.
INSTANTIATE_TEST_SUITE_P(Curves, SteadyEase, testing::ValuesIn([] {
                             std::vector<Ease> steady;
                             for (int i = 0; i < kEaseCount; ++i) {
                                 std::string_view n = EaseName(static_cast<Ease>(i));
                                 // Searching the whole name drops the In, Out and InOut forms of
                                 // each of these families together.
                                 if (n.find("Back") == n.npos && n.find("Elastic") == n.npos &&
                                     n.find("Bounce") == n.npos)
                                     steady.push_back(static_cast<Ease>(i));
                             }
                             return steady;
                         }()),
                         Name);

struct EaseAt {
    Ease ease;
    float t;
    float expected;
};

class EaseKeyPoints : public testing::TestWithParam<EaseAt> {};

TEST_P(EaseKeyPoints, MatchTheStandardCurve) {
    const EaseAt& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseKeyPoints,
    testing::Values(
        EaseAt{Ease::Linear, 0.3f, 0.3f}, EaseAt{Ease::OutQuad, 0.5f, 0.75f},
        EaseAt{Ease::OutQuad, 0.25f, 0.4375f}, EaseAt{Ease::InQuad, 0.5f, 0.25f},
        EaseAt{Ease::InOutQuad, 0.25f, 0.125f}, EaseAt{Ease::InCubic, 0.5f, 0.125f},
        EaseAt{Ease::InOutCubic, 0.25f, 0.0625f}, EaseAt{Ease::OutQuart, 0.5f, 0.9375f},
        EaseAt{Ease::OutQuint, 0.5f, 0.96875f}, EaseAt{Ease::InOutQuint, 0.25f, 0.015625f},
        EaseAt{Ease::OutSine, 1.0f / 3, 0.5f}, EaseAt{Ease::InSine, 2.0f / 3, 0.5f},
        EaseAt{Ease::InExpo, 0.5f, 0.03125f}, EaseAt{Ease::OutExpo, 0.1f, 0.5f},
        EaseAt{Ease::OutCirc, 0.5f, 0.8660254f}, EaseAt{Ease::InCirc, 0.6f, 0.2f},
        EaseAt{Ease::InBack, 0.5f, -0.0876975f}, EaseAt{Ease::OutBack, 0.5f, 1.0876975f},
        EaseAt{Ease::OutElastic, 0.5f, 1.015625f}, EaseAt{Ease::OutBounce, 0.5f, 0.765625f},
        EaseAt{Ease::OutBounce, 1 / 2.75f, 1.0f}, EaseAt{Ease::InBounce, 0.5f, 0.234375f}));
