/*
 * Drives a multiplier dial in a headless world and checks how its needle is measured, swept,
 * stopped and matched to ranges, and how the ranges are laid out. The first fixture spawns the
 * dial from JSON and records what its two events raise; the tests then either advance frames or
 * place the needle by hand and call the check themselves. Manual placement comes after a stop,
 * since a running sweep would move the needle again. The second fixture reuses the same dial but
 * edits its ranges directly and compares the resulting bounds without running a frame.
 */
#include "tests/support/HeadlessWorld.h"

#include "ui/coins/MultiplierBonusPanel.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

using UI::MultipierBonusData;
using UI::MultiplierBonusPanel;
// A power of two, so frame times add up without rounding: half a second is exactly 32 frames and a
// second is 64.
constexpr float kDt = 1.0f / 64;

class MultiplierPanelTest : public testing_support::HeadlessTest {
protected:
    // A dial over the travel (x, y) with three ranges x1, x2, x3 that share their boundaries
    // at -30 and 30.
    MultiplierBonusPanel& Make(const char* moveType, float x, float y, bool inverse = false) {
        // In the JSON, doubled braces are fmt escapes for literal ones, and each single pair takes
        // an argument. The bool prints as true or false, which is valid JSON as it stands.
        auto root = headless.Spawn(fmt::format("Dial{}{}{}{}", moveType, x, y, inverse),
                                   fmt::format(R"({{ "name": "Dial",
            "components": [ {{ "type": "MultiplierBonusPanel", "moveType": "{}",
                "moveRangePointer": [{}, {}], "isInverseMove": {}, "pointer": "#needle",
                "_multiplierBonusDatas": [
                    {{ "multiplyScoreValue": 1, "minMaxOffset": [-90, -30] }},
                    {{ "multiplyScoreValue": 2, "minMaxOffset": [-30, 30] }},
                    {{ "multiplyScoreValue": 3, "minMaxOffset": [30, 90] }} ] }} ],
            "children": [ {{ "name": "Needle", "id": "needle" }} ] }})",
                                               moveType, x, y, inverse));
        MultiplierBonusPanel& panel = *root->GetComponent<MultiplierBonusPanel>();
        // Both recorders append to the fixture's vectors, so a test that makes several dials
        // collects the events of all of them in one place.
        panel.OnChangeMultiplyValue.Add([this](float v) { changes.push_back(v); });
        panel.OnGetFinalMultiplyValue.Add([this](float v) { finals.push_back(v); });
        return panel;
    }
    static engine::Transform& Needle(MultiplierBonusPanel& p) {
        return p.entity().FindChild("Needle")->transform();
    }
    static void SetAngle(MultiplierBonusPanel& p, float degrees) {
        Needle(p).SetLocalEulerAngles({0, 0, degrees});
    }
    // Values in the order they were raised. Tests clear the list of changes between steps so that
    // an expectation covers the last step alone.
    std::vector<float> changes, finals;
};

TEST_F(MultiplierPanelTest, TheRotationMeasureLiesInTheHalfOpenTurnAroundZero) {
    MultiplierBonusPanel& panel = Make("LocalRotate", -90, 90);
    // The pairs pin the interval to above -180 and up to 180: 180 stays as it is, while 190
    // becomes 190 - 360 = -170. The last pair drops two whole turns, 765 - 720 = 45.
    const std::pair<float, float> cases[] = {{0, 0},     {10, 10},   {350, -10},
                                             {-10, -10}, {180, 180}, {190, -170},
                                             {270, -90}, {90, 90},   {720 + 45, 45}};
    for (auto [angle, measure] : cases) {
        SetAngle(panel, angle);
        EXPECT_NEAR(panel.PointerMeasure(), measure, 1e-3) << "angle " << angle;
    }
}

TEST_F(MultiplierPanelTest, TheSlideMeasureIsTheLocalHorizontalPosition) {
    MultiplierBonusPanel& panel = Make("LocalMove", -90, 90);
    // The three coordinates differ, so reading the wrong axis would fail.
    Needle(panel).SetLocalPosition({42, 7, 3});
    EXPECT_FLOAT_EQ(panel.PointerMeasure(), 42);
}

TEST_F(MultiplierPanelTest, OnASharedBoundaryTheLaterRangeWinsAndIsReenteredFromTheEarlier) {
    MultiplierBonusPanel& panel = Make("LocalMove", -90, 90);
    // The first frame starts the sweep at -90 and makes range 1 current. Only then does stopping
    // leave the needle free to be placed by hand, with the start's own event cleared away.
    Step();
    panel.StopMovePointer();
    changes.clear();

    Needle(panel).SetLocalPosition({-30, 0, 0}); // the boundary of ranges 1 and 2
    panel.CheckCurrentMultiply();
    EXPECT_THAT(changes, ::testing::ElementsAre(2.0f)) << "range 1 was current from the start";
    EXPECT_FLOAT_EQ(panel.currentMultiplyValue(), 2);

    changes.clear();
    // The needle has not moved, yet two values are raised: range 1 also contains -30 and is not
    // current, so it takes over first, and range 2 then takes it back.
    panel.CheckCurrentMultiply();
    EXPECT_THAT(changes, ::testing::ElementsAre(1.0f, 2.0f));

    changes.clear();
    Needle(panel).SetLocalPosition({0, 0, 0});
    panel.CheckCurrentMultiply();
    panel.CheckCurrentMultiply();
    EXPECT_TRUE(changes.empty()) << "inside the current range nothing is raised";
    Needle(panel).SetLocalPosition({60, 0, 0});
    panel.CheckCurrentMultiply();
    EXPECT_THAT(changes, ::testing::ElementsAre(3.0f));

    changes.clear();
    Needle(panel).SetLocalPosition({100, 0, 0}); // past every range
    panel.CheckCurrentMultiply();
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(panel.currentMultiplyValue(), 3) << "outside every range nothing changes";
}

TEST_F(MultiplierPanelTest, StoppingBeforeTheNeedleEnteredAnyRangeGivesZero) {
    // The travel starts at 120, beyond every range.
    MultiplierBonusPanel& panel = Make("LocalMove", 120, 200);
    Step();
    EXPECT_TRUE(changes.empty());
    // The final event is raised even without a current range, so a listener still gets exactly one
    // answer.
    panel.StopMovePointer();
    EXPECT_THAT(finals, ::testing::ElementsAre(0.0f));
}

TEST_F(MultiplierPanelTest, TheSlideSweepsToAndFroEndlesslyAndStopsWhereItStands) {
    MultiplierBonusPanel& panel = Make("LocalMove", -90, 90);
    Step(1, kDt); // the sweep starts before the first frame and moves from the next one on
    EXPECT_FLOAT_EQ(Needle(panel).localPosition().x, -90);
    StepSeconds(0.5, kDt);
    EXPECT_NEAR(Needle(panel).localPosition().x, 0, 1e-3) << "a straight-line curve by default";
    StepSeconds(0.5, kDt);
    EXPECT_NEAR(Needle(panel).localPosition().x, 90, 1e-3);
    // A frame moves the needle 180 / 64 = 2.8125, which puts -30 about 21.3 frames and 30 about
    // 42.7 frames from the start. No frame lands on a boundary, so each range is reported once per
    // crossing.
    EXPECT_THAT(changes, ::testing::ElementsAre(1.0f, 2.0f, 3.0f));
    StepSeconds(1.0, kDt);
    EXPECT_NEAR(Needle(panel).localPosition().x, -90, 1e-3);
    EXPECT_THAT(changes, ::testing::ElementsAre(1.0f, 2.0f, 3.0f, 2.0f, 1.0f));
    StepSeconds(1.25, kDt); // a quarter into the way back of the second round: +45, range 3
    EXPECT_TRUE(panel.sweeping());

    panel.StopMovePointer();
    const float stoppedAt = Needle(panel).localPosition().x;
    EXPECT_NEAR(stoppedAt, 45, 1e-3);
    EXPECT_THAT(finals, ::testing::ElementsAre(3.0f));
    StepSeconds(1.0, kDt);
    // A further second of frames must not move the needle, which shows the stop ended the sweep
    // and did not just report a value.
    EXPECT_FLOAT_EQ(Needle(panel).localPosition().x, stoppedAt);
    EXPECT_FALSE(panel.sweeping());
}

TEST_F(MultiplierPanelTest, TheTurnStartsAtTheLowerEndOrTheUpperOneWhenInverse) {
    for (bool inverse : {false, true}) {
        SCOPED_TRACE(inverse);
        MultiplierBonusPanel& panel = Make("LocalRotate", -60, 60, inverse);
        Step(1, kDt);
        const float start = inverse ? 60 : -60;
        EXPECT_NEAR(panel.PointerMeasure(), start, 1e-2);
        StepSeconds(1.0, kDt);
        // Going from -60 to 60 the short way covers 120 degrees through 0; the long way would
        // cover 240.
        EXPECT_NEAR(panel.PointerMeasure(), -start, 1e-2)
            << "turned the short way to the other end";
        StepSeconds(0.5, kDt);
        EXPECT_NEAR(panel.PointerMeasure(), 0, 1e-2);
        // Ends this round's sweep before the next dial is spawned into the same world.
        panel.StopMovePointer();
    }
}

// Range layout while authoring.

struct Bounds {
    float lo, hi;
};

class RangeLayoutTest : public MultiplierPanelTest {
protected:
    // Returns a copy of the bounds, so a layout taken before a change can be compared with the one
    // after it.
    static std::vector<engine::Vec2> Offsets(MultiplierBonusPanel& p) {
        std::vector<engine::Vec2> out;
        for (const MultipierBonusData& r : p.ranges())
            out.push_back(r.MinMaxOffset());
        return out;
    }
};

TEST_F(RangeLayoutTest, AveragingSplitsTheTravelEvenlyAndClampsToIt) {
    struct Case {
        float x, y;
        size_t n;
        std::vector<engine::Vec2> expected;
    };
    // The expected steps equal (|x| + |y|) / n. For -90..90 in three that is 180 / 3 = 60. For
    // 10..50 in two it is 60 / 2 = 30, so the second range would run from 40 to 70 and is cut at
    // 50.
    const Case cases[] = {
        {-90, 90, 3, {{-90, -30}, {-30, 30}, {30, 90}}},
        {-90, 90, 2, {{-90, 0}, {0, 90}}},
        // Not straddling zero, the step overshoots: the split is clamped to the travel.
        {10, 50, 2, {{10, 40}, {40, 50}}},
    };
    for (const Case& c : cases) {
        MultiplierBonusPanel& panel = Make("LocalMove", c.x, c.y);
        // Dropping or keeping records leaves their old bounds in place; the averaging has to
        // overwrite them.
        panel.ranges().resize(c.n);
        panel.AverageValues();
        EXPECT_EQ(Offsets(panel), c.expected) << c.x << ".." << c.y << " in " << c.n;
        for (const MultipierBonusData& r : panel.ranges()) {
            EXPECT_EQ(r.globalRange, engine::Vec2(c.x, c.y)) << "each range is initialised";
            EXPECT_EQ(r.multiplierBonusPanel.Get(), &panel);
        }
    }
}

TEST_F(RangeLayoutTest, InitialisingAnEmptyListMakesOneRangeOverTheWholeTravel) {
    MultiplierBonusPanel& panel = Make("LocalMove", -40, 40);
    panel.ranges().clear();
    // Validation and explicit initialisation are both tried on an empty list, because each has to
    // create the single range by itself.
    panel.OnValidate();
    ASSERT_EQ(panel.ranges().size(), 1u);
    panel.ranges().clear();
    panel.InitRanges();
    EXPECT_EQ(Offsets(panel), (std::vector<engine::Vec2>{{-40, 40}}));
    panel.OnValidate();
    EXPECT_EQ(panel.ranges().size(), 1u) << "a list with ranges is left alone";
}

TEST_F(RangeLayoutTest, AnEditedRangePushesItsNeighboursOrIsHeldByThem) {
    struct Case {
        const char* what;
        size_t edited;
        engine::Vec2 bounds;
        std::vector<engine::Vec2> expected;
    };
    const Case cases[] = {
        {"first range: lower bound pinned to the travel, next one follows",
         0,
         {-50, -20},
         {{-90, -20}, {-20, 30}, {30, 90}}},
        {"last range: upper bound pinned to the travel, previous one follows",
         2,
         {20, 60},
         {{-90, -30}, {-30, 20}, {20, 90}}},
        {"middle range moved inwards: both neighbours follow",
         1,
         {-10, 10},
         {{-90, -10}, {-10, 10}, {10, 90}}},
        {"lower bound below the previous range's: held there, upper edge untouched",
         1,
         {-100, 50},
         {{-90, -30}, {-90, 50}, {30, 90}}},
        {"upper bound past the next range's: falls back to the shared boundary",
         1,
         {-30, 120},
         {{-90, -30}, {-30, 30}, {30, 90}}},
    };
    for (const Case& c : cases) {
        MultiplierBonusPanel& panel = Make("LocalMove", -90, 90);
        MultipierBonusData& d = panel.ranges()[c.edited];
        // The order matters: the record first learns its panel and travel, then takes the edited
        // bounds, and then has the panel fit them among the neighbours. The record is a reference
        // into the panel's list, so the list must not be resized meanwhile.
        d.Init(panel);
        d.ChangeOffset(c.bounds);
        d.Recalculate();
        EXPECT_EQ(Offsets(panel), c.expected) << c.what;
    }
}

TEST_F(RangeLayoutTest, ARecordOutsideTheListChangesNothing) {
    MultiplierBonusPanel& panel = Make("LocalMove", -90, 90);
    const auto before = Offsets(panel);
    // This record was not initialised and is no element of the list, though its bounds lie well
    // inside the travel. Being outside the list is what must keep the layout unchanged.
    MultipierBonusData stray;
    stray.ChangeOffset({-5, 5});
    panel.RecalculateRanges(stray);
    EXPECT_EQ(Offsets(panel), before);
}

TEST_F(RangeLayoutTest, RecalculatingAllRangesResplitsThenFitsEachInTurn) {
    MultiplierBonusPanel& panel = Make("LocalMove", -90, 90);
    panel.ranges()[1].ChangeOffset({-80, 85}); // a mangled layout
    // The even split replaces the edited bounds instead of adapting to them, and fitting each
    // range afterwards finds nothing to move.
    panel.RecalculateAllRanges();
    EXPECT_EQ(Offsets(panel), (std::vector<engine::Vec2>{{-90, -30}, {-30, 30}, {30, 90}}));
}

} // namespace
