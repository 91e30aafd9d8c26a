/*
 * Checks the rules for playing haptics through two backends, one that keeps its calls in a list
 * and one that writes log lines. While the global switch is off, plays leave no call or line, and
 * the recorder counts them as suppressed; turning the switch is itself recorded or logged.
 * Vibrations of zero or negative length are dropped too, but outside that count.
 */
#include "engine/core/Log.h"
#include "engine/sdk/LogHaptics.h"
#include "engine/sdk/RecordingHaptics.h"

#include <gmock/gmock.h>
#include <set>

using namespace engine;
using namespace engine::sdk;
using testing::ElementsAre;

TEST(HapticsLibrary, GlobalSwitchStopsEveryPlayUntilSwitchedBackOn) {
    RecordingHaptics h;
    HapticOptions rumble{false, true, 2};
    h.PlayHaptic(HapticType::LightImpact);
    h.SetHapticsActive(false);
    h.PlayHaptic(HapticType::Failure);
    h.Vibrate(30);
    h.SetHapticsActive(true);
    h.Vibrate(30);
    h.PlayHaptic(HapticType::Selection, rumble);

    EXPECT_TRUE(h.hapticsActive());
    // The two are the Failure haptic and the first Vibrate(30), both made between the switch
    // calls. They are missing from the list below, while both switch calls are in it.
    EXPECT_EQ(h.suppressedCount(), 2);
    EXPECT_THAT(h.calls(),
                ElementsAre(HapticCall::Haptic(HapticType::LightImpact), HapticCall::Switch(false),
                            HapticCall::Switch(true), HapticCall::Vibration(30),
                            HapticCall::Haptic(HapticType::Selection, rumble)));
}

TEST(HapticsLibrary, VibrationWithoutDurationPlaysNothing) {
    RecordingHaptics h;
    for (int ms : {0, -5})
        h.Vibrate(ms);
    // One millisecond is the shortest length that plays, which puts the limit between 0 and 1.
    h.Vibrate(1);
    EXPECT_THAT(h.calls(), ElementsAre(HapticCall::Vibration(1)));
    EXPECT_EQ(h.suppressedCount(), 0);
}

TEST(HapticsLibrary, LogBackendWritesOneLinePerPlayAndSwitch) {
    LogCapture log;
    LogHaptics h;
    h.PlayHaptic(HapticType::LightImpact);
    h.Vibrate(30);
    h.SetHapticsActive(false);
    h.PlayHaptic(HapticType::Failure); // switched off: no line
    h.SetHapticsActive(true);
    h.PlayHaptic(HapticType::Failure);
    EXPECT_THAT(log.Texts(LogLevel::Info),
                ElementsAre("[Haptics] LightImpact", "[Haptics] Vibrate 30 ms", "[Haptics] Off",
                            "[Haptics] On", "[Haptics] Failure"));
}

TEST(HapticsLibrary, EveryTypeHasItsOwnName) {
    // The list is written by hand, so a new type is only covered once it is added here.
    const HapticType all[] = {HapticType::LightImpact, HapticType::MediumImpact,
                              HapticType::HeavyImpact, HapticType::Selection,
                              HapticType::Success,     HapticType::Warning,
                              HapticType::Failure};
    std::set<std::string_view> names;
    for (HapticType t : all) {
        EXPECT_NE(HapticTypeName(t), "Unknown");
        names.insert(HapticTypeName(t));
    }
    // The set compares the text of the names, so two types sharing a name would leave it smaller
    // than the array.
    EXPECT_EQ(names.size(), std::size(all));
}
