// Floating props: up and down around where they were made, on game time, and a field of tiles
// out of step along the wave.
#include "flow/Bobbing.h"
#include "engine/core/Entity.h"
#include "tests/support/HeadlessWorld.h"

namespace {

class BobbingTest : public testing_support::HeadlessTest {
protected:
    engine::Entity& Tile(float x, const char* extra = "", float period = 2) {
        return *headless.Spawn("Tile " + std::to_string(x),
                               R"({ "name": "Tile", "position": [)" + std::to_string(x) +
                                   R"(, 1, 0], "components": [ { "type": "Bobbing",
                "amplitude": 0.2, "period": )" +
                                   std::to_string(period) + extra + R"( } ] })");
    }
};

TEST_F(BobbingTest, RisesAndFallsAroundItsRestingHeight) {
    engine::Entity& tile = Tile(0);
    struct Sample {
        double at;
        float y;
    } samples[] = {{0.5, 1.2f}, {1.0, 1.0f}, {1.5, 0.8f}, {2.5, 1.2f}};
    for (const Sample& s : samples) {
        StepSeconds(s.at - world().time().time, 0.25f);
        EXPECT_NEAR(tile.transform().position().y, s.y, 1e-3f) << "at " << s.at << " s";
        EXPECT_NEAR(tile.transform().position().x, 0, 1e-6f);
    }
}

TEST_F(BobbingTest, AWaveLengthPutsNeighboursOutOfStepAndNoPeriodKeepsStill) {
    engine::Entity& a = Tile(0, R"(, "waveLength": 4)");
    engine::Entity& b = Tile(2, R"(, "waveLength": 4)"); // half a wave further: opposite phase
    engine::Entity& still = Tile(5, "", 0);
    StepSeconds(0.5, 0.25f);
    EXPECT_NEAR(a.transform().position().y, 1.2f, 1e-3f);
    EXPECT_NEAR(b.transform().position().y, 0.8f, 1e-3f);
    EXPECT_NEAR(still.transform().position().y, 1.0f, 1e-6f);
}

} // namespace
