/*
 * Exercises the two roads by which the game plays haptics and compares what RecordingHaptics
 * noted. MyVibration::Haptic obeys the "Vibration" preference and queues its request in a
 * VibrationHandler, which plays at most one effect when the frame is stepped. Vibrations::Vibrate
 * ignores that preference and plays during the call. Gated tests therefore queue, call Step and
 * then read the recorded calls, which pile up until Clear.
 */
#include "services/MyVibration.h"
#include "services/VibrationHandler.h"
#include "services/Vibrations.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <unistd.h>

using namespace Brackenfold;
using engine::sdk::HapticCall;
using engine::sdk::HapticType;
using My::Scriptables::Container::Vibrations;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {
// A selection is expected as a plain vibration, unlike the other kinds, which are expected as
// typed haptics built by Played.
const HapticCall kSelection = HapticCall::Vibration(30);
HapticCall Played(HapticType type) {
    return HapticCall::Haptic(type, Vibrations::kOptions);
}

// Both scenes are searched because a handler created on demand lives in the persistent scene,
// while one placed by a test does not. The two searches add to the same list.
size_t HandlerCount(engine::World& world) {
    std::vector<VibrationHandler*> found;
    world.activeScene().FindObjectsOfType(found, true);
    world.persistentScene().FindObjectsOfType(found, true);
    return found.size();
}
} // namespace

class HapticsTest : public services_test::ServicesTest {};

TEST_F(HapticsTest, OneFramePlaysOnlyItsStrongestRequest) {
    using T = MyHapticTypes;
    // Each row lists the requests of one frame and the full record expected from it. Failure beats
    // Selection, which beats LightImpact, whatever the order of arrival. The value 7 matches no
    // known kind, so it plays nothing alone and does not hide a LightImpact.
    struct Case {
        const char* what;
        std::vector<T> requests;
        std::vector<HapticCall> played;
    } cases[] = {
        {"win and coin", {T::Selection, T::LightImpact}, {kSelection}},
        {"coin then win", {T::LightImpact, T::Selection}, {kSelection}},
        {"failure beats selection", {T::Failure, T::Selection}, {Played(HapticType::Failure)}},
        {"selection then failure", {T::Selection, T::Failure}, {Played(HapticType::Failure)}},
        {"repeats count once",
         {T::LightImpact, T::LightImpact, T::LightImpact},
         {Played(HapticType::LightImpact)}},
        {"all three", {T::LightImpact, T::Failure, T::Selection}, {Played(HapticType::Failure)}},
        {"unknown kind plays nothing", {static_cast<T>(7)}, {}},
        {"unknown kind loses to a known one",
         {static_cast<T>(7), T::LightImpact},
         {Played(HapticType::LightImpact)}},
        {"no request", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The world, handler and recorder are shared by all rows, so calls of the previous row
        // must go first.
        haptics().Clear();
        for (T t : c.requests)
            MyVibration::Haptic(t);
        EXPECT_THAT(haptics().calls(), IsEmpty()) << "nothing plays before the end of the frame";
        Step();
        EXPECT_EQ(haptics().calls(), c.played);
        Step();
        EXPECT_EQ(haptics().calls(), c.played) << "the request list is emptied after a play";
    }
}

// In one frame the Selection would have swallowed the LightImpact; apart, both play. The extra
// Step is a frame without requests and adds no call.
TEST_F(HapticsTest, RequestsOfDifferentFramesPlayInTheirOwnFrames) {
    MyVibration::Haptic(MyHapticTypes::Selection);
    Step();
    Step();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    Step();
    EXPECT_THAT(haptics().calls(), ElementsAre(kSelection, Played(HapticType::LightImpact)));
}

// Only an absent key or a stored 1 lets the gated road play; 2 counts as off, so the value is not
// treated as a plain non-zero flag.
TEST_F(HapticsTest, VibrationSwitchGatesOnlyTheGatedRoad) {
    struct Case {
        const char* what;
        int stored; // -1: absent
        bool gatedPlays;
    } cases[] = {{"absent is on", -1, true},
                 {"1 is on", 1, true},
                 {"0 is off", 0, false},
                 {"2 is off", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        haptics().Clear();
        if (c.stored < 0)
            prefs().DeleteKey("Vibration");
        else
            prefs().SetInt("Vibration", c.stored);
        MyVibration::Haptic(MyHapticTypes::Selection); // a win
        // Stepping here puts the gated play ahead of the direct one in the record. Without it the
        // direct call, which does not wait for a frame, would come first.
        Step();
        Vibrations::Vibrate(HapticType::LightImpact); // a restart
        std::vector<HapticCall> expected;
        if (c.gatedPlays) expected.push_back(kSelection);
        expected.push_back(Played(HapticType::LightImpact));
        EXPECT_EQ(haptics().calls(), expected);
    }
}

// No Step is taken, so both records must come from the calls themselves, and equal calls are not
// merged.
TEST_F(HapticsTest, DirectRoadPlaysAtOnceEveryTimeWithTheGamesOptions) {
    Vibrations::Vibrate(HapticType::LightImpact);
    Vibrations::Vibrate(HapticType::LightImpact);
    EXPECT_THAT(haptics().calls(),
                ElementsAre(Played(HapticType::LightImpact), Played(HapticType::LightImpact)));
    // Played uses the same constant, so a changed option would slip through the other
    // expectations; this line pins the values.
    EXPECT_EQ(Vibrations::kOptions, (engine::sdk::HapticOptions{false, false, -1}));
    EXPECT_EQ(HandlerCount(world()), 0u) << "the direct road needs no handler";
}

// The preference is consulted when the request is made, so the count is checked without stepping a
// frame.
TEST_F(HapticsTest, SwitchedOffRequestsNeverCreateTheHandler) {
    prefs().SetInt("Vibration", 0);
    MyVibration::Haptic(MyHapticTypes::Failure);
    EXPECT_EQ(HandlerCount(world()), 0u);
}

TEST_F(HapticsTest, FirstGatedRequestCreatesOneLastingHandler) {
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    ASSERT_EQ(HandlerCount(world()), 1u);
    engine::Entity* entity = world().persistentScene().FindEntity("[Vibration Handler]");
    ASSERT_NE(entity, nullptr) << "kept across scene loads";
    EXPECT_EQ(&VibrationHandler::Instance(), entity->GetComponent<VibrationHandler>());
    MyVibration::Haptic(MyHapticTypes::Selection);
    EXPECT_EQ(HandlerCount(world()), 1u);
    // No frame has been stepped, so both requests are still queued in order of arrival; choosing
    // the strongest happens only at play time.
    EXPECT_THAT(VibrationHandler::Instance().requests(),
                ElementsAre(MyHapticTypes::LightImpact, MyHapticTypes::Selection));
}

TEST_F(HapticsTest, HandlerAlreadyInTheSceneIsUsed) {
    // The handler has to exist before the first request, which then finds it instead of creating
    // another.
    auto& placed = AddOn<VibrationHandler>("Placed Handler");
    MyVibration::Haptic(MyHapticTypes::Failure);
    EXPECT_EQ(HandlerCount(world()), 1u);
    EXPECT_EQ(&VibrationHandler::Instance(), &placed);
    Step();
    EXPECT_THAT(haptics().calls(), ElementsAre(Played(HapticType::Failure)));
}

TEST_F(HapticsTest, HandlerSurvivesASceneChange) {
    {
        const testing_support::ScratchFolder folder("haptics");
        folder.Write("scenes/BuildSettings.json", R"({ "scenes": ["Boot", "Game"] })");
        folder.Write("scenes/Boot.json", R"({ "entities": [ { "name": "Loader" } ] })");
        folder.Write("scenes/Game.json", R"({ "entities": [ { "name": "Field" } ] })");
        world().assets().LoadFolder(folder.path().string());
    }

    // Scene numbers follow the list in BuildSettings.json: 0 is Boot, 1 is Game.
    world().LoadSceneNow(0);
    // This request stays pending across the load because no Step follows it. Had it been lost, the
    // final expectation would look the same, so the handler's identity is checked as well.
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    VibrationHandler* first = &VibrationHandler::Instance();
    world().LoadSceneNow(1);
    MyVibration::Haptic(MyHapticTypes::Selection);
    EXPECT_EQ(&VibrationHandler::Instance(), first);
    EXPECT_EQ(HandlerCount(world()), 1u);
    Step();
    EXPECT_THAT(haptics().calls(), ElementsAre(kSelection))
        << "requests from before the load still merge";
}

TEST_F(HapticsTest, LibrarySwitchOffSilencesBothRoads) {
    haptics().SetHapticsActive(false);
    MyVibration::Haptic(MyHapticTypes::Failure);
    Step();
    Vibrations::Vibrate(HapticType::LightImpact);
    EXPECT_THAT(haptics().calls(), ElementsAre(HapticCall::Switch(false)));
    // One suppressed call comes from each road. The switch itself is recorded too, which is why
    // the list holds one entry.
    EXPECT_EQ(haptics().suppressedCount(), 2);
}
