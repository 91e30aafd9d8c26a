// The shapes behind jumps, shakes and punches.
#include "engine/tween/TweenShapes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

// Calls the curve functions directly, with no world or tween involved, since their results depend
// only on the arguments passed. Progress runs from 0 to 1, and the tests pin the values at both
// ends, at turning points and at some places between. Shakes are described by a ShakeShape, which
// the two helpers build and sample at a numbered turning point. Their tests mostly check
// properties, such as limits, angles and sizes, because the directions come from a seed.
TEST(TweenShapes, JumpsPeakMidHopAndTouchDownBetweenHops) {
    EXPECT_EQ(JumpHeight(0, 1), 0.0f);
    EXPECT_EQ(JumpHeight(1, 1), 0.0f);
    EXPECT_EQ(JumpHeight(0.5f, 1), 1.0f);
    EXPECT_EQ(JumpHeight(0.75f, 1), 0.75f);
    EXPECT_EQ(JumpHeight(1.0f / 6, 3), 1.0f);
    EXPECT_NEAR(JumpHeight(1.0f / 3, 3), 0.0f, 1e-5f);
    EXPECT_EQ(JumpHeight(1, 3), 0.0f);
    EXPECT_EQ(JumpHeight(0.5f, 0), 0.0f); // no hops, no height
}

// The count is duration times vibrato, 0.5 * 10 = 5, raised to 1 where the product is smaller,
// zero or negative, so a shape has at least one point to swing to.
TEST(TweenShapes, TurningPointsFollowVibratoAndDurationWithAtLeastOne) {
    EXPECT_EQ(ShakePoints(0.25f, 1), 1);
    EXPECT_EQ(ShakePoints(1, 10), 10);
    EXPECT_EQ(ShakePoints(0.5f, 10), 5);
    EXPECT_EQ(ShakePoints(0, 10), 1);
    EXPECT_EQ(ShakePoints(1, -3), 1);
}

// The n turning points sit at i / (n + 1), here every fifth. Their size falls as (n - i + 1) / n,
// giving 1, 3/4, 2/4 and so on, and the backward swings, at even i, are negative and scaled by the
// elasticity.
TEST(TweenShapes, APunchSwingsOutThenBackPastTheRestValueAndSettles) {
    const int n = 4;
    EXPECT_EQ(PunchFactor(0, n, 0.5f), 0.0f);
    EXPECT_EQ(PunchFactor(1, n, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(PunchFactor(1.0f / 5, n, 0.5f), 1.0f);          // first turning point
    EXPECT_FLOAT_EQ(PunchFactor(2.0f / 5, n, 0.5f), -0.5f * 3 / 4); // back, by the elasticity
    EXPECT_FLOAT_EQ(PunchFactor(3.0f / 5, n, 0.5f), 2.0f / 4);      // shrinking
    EXPECT_FLOAT_EQ(PunchFactor(0.1f, n, 0.5f), 0.5f);              // linear between points
    EXPECT_FLOAT_EQ(PunchFactor(2.0f / 5, n, 0.0f), 0.0f);          // no elasticity: no overshoot
}

namespace {
// The three strengths differ so that a mixed-up axis shows. The default seed keeps shapes with
// other settings comparable.
ShakeShape Shape(int points, float randomness, bool fadeOut, uint32_t seed = 7) {
    ShakeShape s;
    s.strength = {0.5f, 1.0f, 2.0f};
    s.points = points;
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    s.seed = seed;
    return s;
}
// Progress at which a turning point is reached. Points 0 and points + 1 are the rest positions at
// either end, so with 5 points the first is at 1/6.
Vec3 At(const ShakeShape& s, int point) {
    return ShakeOffset(s, static_cast<float>(point) / static_cast<float>(s.points + 1));
}
} // namespace

TEST(TweenShapes, AShakeStartsAndEndsAtRestAndStaysWithinItsStrength) {
    const ShakeShape s = Shape(8, 90, false);
    EXPECT_EQ(ShakeOffset(s, 0), Vec3(0));
    EXPECT_EQ(ShakeOffset(s, 1), Vec3(0));
    // Samples between the turning points too; the small allowance in the limits is for rounding
    // only.
    for (int i = 0; i <= 100; ++i) {
        Vec3 o = ShakeOffset(s, i / 100.0f);
        EXPECT_LE(std::abs(o.x), 0.5f + 1e-6f);
        EXPECT_LE(std::abs(o.y), 1.0f + 1e-6f);
        EXPECT_LE(std::abs(o.z), 2.0f + 1e-6f);
    }
}

// Without randomness or fade, every turn is the exact opposite of the one before, so odd points
// equal the first and even ones its negation.
TEST(TweenShapes, WithoutRandomnessAShakeGoesStraightBackAndForth) {
    const ShakeShape s = Shape(5, 0, false);
    const Vec3 first = At(s, 1);
    // A shake that stayed at zero would satisfy the loop below, so the first point must be clearly
    // away from rest.
    EXPECT_GT(glm::length(first), 0.1f);
    for (int i = 2; i <= 5; ++i) {
        const Vec3 expected = (i % 2 == 0) ? -first : first;
        EXPECT_NEAR(glm::length(At(s, i) - expected), 0.0f, 1e-5f) << i;
    }
}

TEST(TweenShapes, RandomnessBendsEachTurnWithinItsAngle) {
    const ShakeShape s = Shape(6, 30, false);
    const ShakeShape straight = Shape(6, 0, false);
    bool bent = false;
    for (int i = 2; i <= 6; ++i) {
        // Compare directions in unit space (undo the per-axis strength).
        const Vec3 d = glm::normalize(At(s, i) / s.strength);
        // A turn is measured against the reversed previous direction: 0 degrees means straight
        // back.
        const Vec3 prev = glm::normalize(At(s, i - 1) / s.strength);
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the clamp prevents that.
        const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(d, -prev), -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.0f + 1e-2f) << i;
        bent = bent || glm::length(At(s, i) - At(straight, i)) > 1e-3f;
    }
    // Staying within the limit is not enough, as ignoring randomness would do so too; at least one
    // point has to leave the straight path.
    EXPECT_TRUE(bent);
}

// With the strength divided out, 5 points have sizes 1, 0.8, 0.6, 0.4 and 0.2, whatever the random
// directions.
TEST(TweenShapes, FadingOutWeakensEveryLaterTurn) {
    const ShakeShape s = Shape(5, 45, true);
    for (int i = 1; i <= 5; ++i) {
        const float size = glm::length(At(s, i) / s.strength);
        EXPECT_NEAR(size, static_cast<float>(5 - i + 1) / 5, 1e-4f) << i;
    }
}

TEST(TweenShapes, TheSameSeedGivesTheSamePathAndAnotherSeedAnotherPath) {
    // Two shapes built separately must agree exactly, so no state may carry over from one call to
    // the next.
    EXPECT_EQ(At(Shape(4, 90, true, 11), 2), At(Shape(4, 90, true, 11), 2));
    EXPECT_NE(At(Shape(4, 90, true, 11), 2), At(Shape(4, 90, true, 12), 2));
}
