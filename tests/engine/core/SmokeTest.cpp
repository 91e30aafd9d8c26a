/*
 * Checks that a headless world runs and counts three frames.
 */
#include "tests/support/HeadlessWorld.h"

TEST(Smoke, WorldSteps) {
    testing_support::HeadlessWorld h;
    h.Step(3);
    EXPECT_EQ(h.world().time().frameCount, 3u);
}
