// Interactions on a controlled clock: frames of 1/16 s (exact in binary). The durations fall
// between two frames, so the moment each callback is due is not in doubt, except where a case
// says it tries the edge itself.
#include "tests/engine/input/InputTestSupport.h"

#include <cmath>
#include <gmock/gmock.h>

using namespace engine;
using input_test::Action;
using input_test::AssetJson;
using input_test::Binding;
using input_test::InputTest;
using input_test::Recorder;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {
constexpr float kFrame = 1.0f / 16;

// One change of the input. The value holds until the next entry, so a timeline lists only the
// frames where something happens.
struct At {
    int frame;
    float trigger; // what the right trigger reads from that frame on
};
struct Heard {
    std::string phase;
    int frame;
    bool operator==(const Heard&) const = default;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside the type.
// Without it a failed comparison would not print as phase@frame.
void PrintTo(const Heard& h, std::ostream* os) {
    *os << h.phase << "@" << h.frame;
}

// One row of the table: the interactions to load, the input to play and the complete list of
// callbacks expected. The number of frames must reach past the last callback, because the test
// also requires that the action is no longer in progress at the end.
struct TimelineCase {
    const char* name;
    const char* actionInteractions;
    const char* bindingInteractions;
    std::vector<At> input;
    int frames;
    std::vector<Heard> heard;
};
void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name;
}

class Timeline : public InputTest {
protected:
    std::vector<Heard> heard;
    void Listen(InputAction& a) {
        // Returns a listener for one phase. The inner lambda copies the phase pointer because
        // note's own parameter is gone by the time a callback arrives; the pointer refers to a
        // string literal, which stays valid. Rounding turns the callback's time into a whole
        // frame, so 0.5625 s becomes 9.
        auto note = [this](const char* phase) {
            return [this, phase](const CallbackContext& c) {
                heard.push_back({phase, static_cast<int>(std::lround(c.time() / kFrame))});
            };
        };
        a.started.Add(note("started"));
        a.performed.Add(note("performed"));
        a.cancelled.Add(note("cancelled"));
    }
    // Frame f brings the world's clock to f/16 s; input of frame f arrives in its update.
    void Run(const std::vector<At>& input, int frames,
             const char* path = "<Gamepad>/rightTrigger") {
        // Counts from 1 on each call while the world's clock carries on, so in a second Run the
        // frame numbers are relative to that call.
        for (int f = 1; f <= frames; ++f) {
            // The parameter hides the fixture's method of the same name, hence the explicit this
            // below.
            for (const At& a : input)
                if (a.frame == f) this->input().QueueValue(path, a.trigger);
            Step(1, kFrame);
        }
    }
};
} // namespace

class Interactions : public Timeline, public testing::WithParamInterface<TimelineCase> {};

// Callbacks caused by time passing are raised by the first update at or after the due moment and
// carry that update's time. A hold of 6.4 frames begun in frame 2 is due at 8.4 and heard in frame
// 9, where rounding the due moment itself would give 8.
TEST_P(Interactions, StartPerformAndCancelOnTheirTimeline) {
    const TimelineCase& c = GetParam();
    auto& asset = Load(AssetJson(
        Action("A", "Button", "", c.actionInteractions),
        Binding("A", "<Gamepad>/rightTrigger", "", false, false, "", c.bindingInteractions)));
    // A misspelled interaction should fail here and not as a puzzling timeline.
    EXPECT_TRUE(asset.warnings().empty());
    Listen(Only(asset));
    asset.Enable();
    Run(c.input, c.frames);
    EXPECT_THAT(heard, ElementsAreArray(c.heard));
    EXPECT_FALSE(Only(asset).inProgress());
}

// Limits are inclusive: a tap of 0.5 s pressed in frame 2 and released in frame 10 lasts exactly 8
// frames and counts, and a multi-tap let go in frame 2 with 12 frames to wait is cancelled in 15,
// not 14. In TapOrSlowTapSlow the tap runs out without a cancelled, because the slow tap is still
// under way. In BindingsOwnComeFirst the second press outlasts the binding's tap, and the action's
// hold, counted from frame 4, is due at 10.4 and performs in 11.
INSTANTIATE_TEST_SUITE_P(
    Timelines, Interactions,
    testing::Values(
        // hold(duration=0.4): 0.4 s is 6.4 frames.
        TimelineCase{"HoldLongEnough",
                     "hold",
                     "",
                     {{2, 1}, {12, 0}},
                     14,
                     {{"started", 2}, {"performed", 9}, {"cancelled", 12}}},
        TimelineCase{
            "HoldLetGoEarly", "hold", "", {{2, 1}, {6, 0}}, 12, {{"started", 2}, {"cancelled", 6}}},
        TimelineCase{"HoldItsOwnPressPoint",
                     "Hold(duration=0.2,pressPoint=0.8)",
                     "",
                     {{1, 0.6f}, {2, 0.9f}, {7, 0.7f}, {8, 0}},
                     10,
                     {{"started", 2}, {"performed", 6}, {"cancelled", 8}}},
        TimelineCase{"HoldOnTheBinding",
                     "",
                     "hold(duration=0.2)",
                     {{2, 1}, {9, 0}},
                     10,
                     {{"started", 2}, {"performed", 6}, {"cancelled", 9}}},
        // tap(duration=0.2): 3.2 frames.
        TimelineCase{
            "TapQuick", "tap", "", {{2, 1}, {5, 0}}, 8, {{"started", 2}, {"performed", 5}}},
        TimelineCase{"TapHeldTooLongThenTappedAgain",
                     "tap",
                     "",
                     {{2, 1}, {9, 0}, {10, 1}, {11, 0}},
                     12,
                     {{"started", 2}, {"cancelled", 6}, {"started", 10}, {"performed", 11}}},
        TimelineCase{"TapReleasedRightAtItsDuration",
                     "tap(duration=0.5)",
                     "",
                     {{2, 1}, {10, 0}},
                     12,
                     {{"started", 2}, {"performed", 10}}},
        // slowTap(duration=0.5): 8 frames.
        TimelineCase{"SlowTapLongEnough",
                     "slowTap",
                     "",
                     {{2, 1}, {11, 0}},
                     12,
                     {{"started", 2}, {"performed", 11}}},
        TimelineCase{"SlowTapTooQuick",
                     "slowTap",
                     "",
                     {{2, 1}, {6, 0}},
                     12,
                     {{"started", 2}, {"cancelled", 6}}},
        // multiTap(tapCount=2, tapTime=0.2, tapDelay=0.75): taps of 3.2 frames at most, 12
        // frames apart at most.
        TimelineCase{"MultiTapDouble",
                     "multiTap",
                     "",
                     {{1, 1}, {3, 0}, {8, 1}, {9, 0}},
                     12,
                     {{"started", 1}, {"performed", 9}}},
        TimelineCase{"MultiTapSecondTooLateStartsAfresh",
                     "multiTap",
                     "",
                     {{1, 1}, {2, 0}, {16, 1}, {17, 0}, {18, 1}, {19, 0}},
                     20,
                     {{"started", 1}, {"cancelled", 15}, {"started", 16}, {"performed", 19}}},
        TimelineCase{"MultiTapATapTooLong",
                     "multiTap",
                     "",
                     {{1, 1}, {6, 0}, {7, 1}, {8, 0}},
                     22,
                     {{"started", 1}, {"cancelled", 5}, {"started", 7}, {"cancelled", 21}}},
        TimelineCase{"MultiTapTriple",
                     "multiTap(tapCount=3,tapDelay=0.1)",
                     "",
                     {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}},
                     8,
                     {{"started", 1}, {"performed", 6}}},
        // press: 0 on press, 1 on release, 2 on both.
        TimelineCase{"PressOnPress",
                     "press",
                     "",
                     {{1, 0.3f}, {2, 1}, {3, 0.45f}, {4, 1}, {5, 0.2f}, {6, 0.9f}, {7, 0}},
                     8,
                     {{"started", 1}, {"performed", 2}, {"performed", 6}, {"cancelled", 7}}},
        TimelineCase{"PressOnRelease",
                     "press(behavior=1)",
                     "",
                     {{1, 1}, {4, 0}, {6, 1}, {7, 0.3f}, {8, 0}},
                     9,
                     {{"started", 1}, {"performed", 4}, {"started", 6}, {"performed", 7}}},
        TimelineCase{"PressOnPressAndRelease",
                     "press(behavior=2)",
                     "",
                     {{1, 1}, {3, 0}},
                     5,
                     {{"started", 1}, {"performed", 1}, {"performed", 3}}},
        TimelineCase{"PressNeverReachingItsPoint",
                     "press(pressPoint=0.9)",
                     "",
                     {{1, 0.8f}, {2, 0}},
                     3,
                     {{"started", 1}, {"cancelled", 2}}},
        // Several: the first to start drives; a tap held too long hands over to the slow tap.
        TimelineCase{"TapOrSlowTapQuick",
                     "tap,slowTap",
                     "",
                     {{1, 1}, {2, 0}},
                     4,
                     {{"started", 1}, {"performed", 2}}},
        TimelineCase{"TapOrSlowTapSlow",
                     "tap,slowTap",
                     "",
                     {{1, 1}, {14, 0}},
                     16,
                     {{"started", 1}, {"performed", 14}}},
        TimelineCase{"BindingsOwnComeFirst",
                     "hold",
                     "tap",
                     {{1, 1}, {2, 0}, {4, 1}, {14, 0}},
                     16,
                     {{"started", 1},
                      {"performed", 2},
                      {"started", 4},
                      {"performed", 11},
                      {"cancelled", 14}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timeline, AHeldFireReleasedAfterItsHoldStillEndsInCancelled) {
    // What the gun listens to: the release, whatever the interaction did before.
    auto& asset = Load(
        AssetJson(Action("Fire", "Button", "", "hold"), Binding("Fire", "<Gamepad>/rightTrigger")));
    Recorder rec;
    rec.Listen(Only(asset, "Fire"));
    asset.Enable();
    // The hold is due 6.4 frames after frame 1 and performs in frame 8, with no input event in
    // that update. The callback still has to carry the trigger's current value and path.
    Run({{1, 1}, {10, 0}}, 12);
    ASSERT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled"));
    EXPECT_EQ(rec.calls[1].value, Vec4(1, 0, 0, 0));
    EXPECT_EQ(rec.calls[1].control, "/Gamepad/rightTrigger");
    EXPECT_EQ(rec.calls[2].value, Vec4(0, 0, 0, 0));
}

// The hold replaces the Value action's usual rule of reporting as soon as the control leaves rest,
// so a stick at 0.2 raises nothing. The stick's length is what counts: (0.6, 0.8) has length 1 and
// starts the hold in frame 2. It is due 3.2 frames later and performs in frame 6, four frames
// after the start, with the value the stick has by then and not the one it started with.
TEST_F(Timeline, AValueActionWithAHoldCarriesItsControlsValue) {
    auto& asset = Load(AssetJson(Action("A", "Value", "", "hold(duration=0.2)"),
                                 Binding("A", "<Gamepad>/leftStick")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    input().QueueValue("<Gamepad>/leftStick", Vec2(0.2f, 0));
    Step(1, kFrame);
    EXPECT_THAT(rec.calls, IsEmpty()); // below the press point
    input().QueueValue("<Gamepad>/leftStick", Vec2(0.6f, 0.8f));
    Step(1, kFrame);
    input().QueueValue("<Gamepad>/leftStick", Vec2(0, 0.9f));
    Step(1, kFrame);
    EXPECT_EQ(Only(asset).ReadValue<Vec2>(), Vec2(0, 0.9f)); // started: the value follows
    Step(4, kFrame);
    ASSERT_THAT(rec.Phases(), ElementsAre("started", "performed"));
    EXPECT_EQ(rec.calls[0].value, Vec4(0.6f, 0.8f, 0, 0));
    EXPECT_EQ(rec.calls[1].value, Vec4(0, 0.9f, 0, 0));
    EXPECT_NEAR(rec.calls[1].time - rec.calls[0].time, 4 * kFrame, 1e-6);
}

// Interactions belong to a binding, not to the action as a whole. The button follows the plain
// Button rule and ends in cancelled, while the trigger's tap performs on release and ends there
// without one.
TEST_F(Timeline, ABindingWithoutInteractionsKeepsItsActionsOwnRule) {
    auto& asset = Load(AssetJson(
        Action("A", "Button"), Binding("A", "<Gamepad>/rightTrigger", "", false, false, "", "tap") +
                                   "," + Binding("A", "<Gamepad>/buttonSouth")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    Run({{1, 1}, {2, 0}}, 2, "<Gamepad>/buttonSouth");
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled"));
    rec.Clear();
    Run({{1, 1}, {2, 0}}, 2);
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed"));
}

TEST_F(Timeline, WhileOneControlDrivesTheActionAnotherIsNotHeard) {
    auto& asset = Load(AssetJson(Action("A", "Button", "", "hold(duration=0.2)"),
                                 Binding("A", "<Gamepad>/rightTrigger") + "," +
                                     Binding("A", "<Gamepad>/leftTrigger")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    Run({{1, 1}}, 1);
    // The left trigger is held for 7 frames, long enough for a 3.2 frame hold of its own, and is
    // let go before the right one. The right trigger's hold began a frame earlier and drives the
    // action throughout, so every callback must name it.
    Run({{1, 1}, {8, 0}}, 8, "<Gamepad>/leftTrigger");
    Run({{1, 0}}, 1);
    ASSERT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled"));
    for (const auto& call : rec.calls)
        EXPECT_EQ(call.control, "/Gamepad/rightTrigger");
    // Once that is over, the other one counts again.
    rec.Clear();
    Run({{1, 1}, {6, 0}}, 6, "<Gamepad>/leftTrigger");
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed", "cancelled"));
}

TEST_F(Timeline, SwitchingOffMidHoldDropsIt) {
    auto& asset =
        Load(AssetJson(Action("A", "Button", "", "hold"), Binding("A", "<Gamepad>/rightTrigger")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    Run({{1, 1}}, 2);
    asset.Disable();
    Step(10, kFrame);
    asset.Enable();
    // The trigger is still down, yet enabling neither resumes the old hold nor starts a new one,
    // however long it stays held. Only the release and fresh press in the next Run start again:
    // pressed in its frame 2, the hold is due at 8.4 and performs in frame 9, within the 10 frames
    // run.
    Step(10, kFrame);
    EXPECT_THAT(rec.Phases(), ElementsAre("started"));
    Run({{1, 0}, {2, 1}}, 10);
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "started", "performed"));
}

TEST_F(Timeline, AHoldUnderWayOutlastsANewDeviceArriving) {
    auto& asset =
        Load(AssetJson(Action("A", "Button", "", "hold"), Binding("A", "<Gamepad>/rightTrigger")));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    Run({{1, 1}}, 2);
    input().AddDevice("Gamepad"); // the bindings are resolved again
    // The hold began in frame 1 and is due at 7.4, so it performs in frame 8 of the 10 run in all.
    // A single started shows that the new device did not restart it, and performed shows that its
    // timer was kept.
    Step(8, kFrame);
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed"));
}
