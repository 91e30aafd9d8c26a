// Level progress and settings in the stored preferences.
#include "engine/prefs/Prefs.h"
#include "framework/MoneyHandler.h"
#include "framework/Settings.h"
#include "framework/Statistics.h"
#include "framework/StoredKeys.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using engine::Prefs;
using prefs_test::TempFolder;
using testing_support::HeadlessTest;
using testing_support::HeadlessWorld;

namespace {

TEST(PersistentData, EmptyStoreReadsTheDefaults) {
    HeadlessWorld w;
    Prefs& prefs = Prefs::Install(w.world(), Prefs::InMemory());
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 0);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);
    // Checked last so that it covers all the reads above: a getter that stored its default would
    // leave a pending write here.
    EXPECT_EQ(prefs.pendingCount(), 0u); // reading writes nothing
}

// Each property: its key, its stored form, and whether the write is flushed at once.
struct StoredProperty {
    const char* name;
    void (*write)();
    std::string_view key;
    // The integer form in the store; the bool properties are kept as 1 or 0.
    int stored;
    // True when the setter itself saves to disk, false when the value stays pending until someone
    // calls Save().
    bool flushed;
};

class StoredProperties : public HeadlessTest, public testing::WithParamInterface<StoredProperty> {
protected:
    // Must be declared before prefs, since members are initialized in that order and prefs opens
    // this folder.
    TempFolder folder;
    Prefs& prefs = Prefs::Install(world(), Prefs::OpenFolder(folder.path()));
};

// Checks each write from two sides: the Prefs that took it and a second one opened on the same
// folder. For VibrationOff the first reads 0 while the second still gets the fallback, because the
// write is pending.
TEST_P(StoredProperties, WriteGoesToItsKeyAndIsFlushedOnlyWhenItShouldBe) {
    const StoredProperty& p = GetParam();
    p.write();
    // The fallback -100 is stored by no case, so an absent key cannot be mistaken for a stored 0,
    // as in AllLevelsCompletedOff.
    EXPECT_EQ(prefs.GetInt(p.key, -100), p.stored);
    EXPECT_EQ(prefs.pendingCount() == 0, p.flushed);
    // What another reader of the file sees now.
    auto other = Prefs::OpenFolder(folder.path());
    EXPECT_EQ(other->GetInt(p.key, -100), p.flushed ? p.stored : -100);
}

// The Statistics setters flush at once, while the Settings one leaves its write pending. Changing
// either habit means changing the last column here.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredProperties,
    testing::Values(
        StoredProperty{"PlayerLevel", [] { Statistics::SetPlayerLevel(4); }, "Level", 4, true},
        StoredProperty{"CurrentLevelNumber", [] { Statistics::SetCurrentLevelNumber(2); },
                       "CurrentLevelNumber", 2, true},
        StoredProperty{"AllLevelsCompletedOn", [] { Statistics::SetAllLevelsCompleted(true); },
                       "AllLevelsCompleted", 1, true},
        StoredProperty{"AllLevelsCompletedOff", [] { Statistics::SetAllLevelsCompleted(false); },
                       "AllLevelsCompleted", 0, true},
        StoredProperty{"VibrationOff", [] { Settings::SetVibrationEnabled(false); }, "Vibration", 0,
                       false},
        StoredProperty{"VibrationOn", [] { Settings::SetVibrationEnabled(true); }, "Vibration", 1,
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PersistentData, PropertiesReadTheStoreEveryTime) {
    HeadlessWorld w;
    Prefs& prefs = Prefs::Install(w.world(), Prefs::InMemory());
    Statistics::SetPlayerLevel(3);
    prefs.SetInt("Level", 9); // written behind its back: nothing is cached
    EXPECT_EQ(Statistics::PlayerLevel(), 9);
    // A read and a write through the property: 9 + 1 = 10. Had the getter kept the 3 set earlier,
    // the store would end up with 4.
    Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);
    EXPECT_EQ(prefs.GetInt("Level"), 10);
    prefs.SetInt("CurrentLevelNumber", 5);
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 5);
}

// Only a stored 1 reads as true, whatever the default.
TEST(PersistentData, StoredBoolsAreTrueOnlyForExactlyOne) {
    HeadlessWorld w;
    Prefs& prefs = Prefs::Install(w.world(), Prefs::InMemory());
    // 2 and -1 are there to rule out the usual rule that any nonzero number is true.
    for (int stored : {0, 1, 2, -1}) {
        prefs.SetInt("AllLevelsCompleted", stored);
        prefs.SetInt("Vibration", stored);
        EXPECT_EQ(Statistics::AllLevelsCompleted(), stored == 1) << stored;
        // Vibration is on when its key is absent, yet a stored 0, 2 or -1 reads as off. The
        // default applies only to an absent key, not to an unexpected number.
        EXPECT_EQ(Settings::VibrationEnabled(), stored == 1) << stored;
    }
}

TEST(PersistentData, VibrationOffSurvivesARestartOnceFlushed) {
    TempFolder folder;
    {
        HeadlessWorld run;
        Prefs::Install(run.world(), Prefs::OpenFolder(folder.path()));
        Settings::SetVibrationEnabled(false);
        EXPECT_FALSE(Settings::VibrationEnabled());
        // The setter leaves its write pending, so this explicit save is what carries the setting
        // over to the next run. It has to come before the block ends, while this run's Prefs is
        // still the current one.
        Prefs::Current().Save();
    }
    // A new world with a new Prefs on the same folder stands for the restarted game, so the value
    // can only come from disk.
    HeadlessWorld next;
    Prefs::Install(next.world(), Prefs::OpenFolder(folder.path()));
    EXPECT_FALSE(Settings::VibrationEnabled());
    Settings::SetVibrationEnabled(true);
    EXPECT_TRUE(Settings::VibrationEnabled());
}

// Stored values are found by these exact texts, so changing one would cut players off from what
// they have already saved. The literals are repeated here on purpose, to make such a change fail.
TEST(PersistentData, KeyTableNamesAreExact) {
    EXPECT_EQ(StoredKeys::DataValue(StoredKeys::MoneyDataKey), "DataValue MoneyDataKey");
    // The two builders differ: DataValue() puts a prefix and a space in front of the key, while
    // ClaimedCount() appends its suffix with no separator.
    EXPECT_EQ(StoredKeys::ClaimedCount("HulkPool"), "HulkPoolClaimedCount");
    const std::string_view keys[] = {StoredKeys::Level,
                                     StoredKeys::CurrentLevelNumber,
                                     StoredKeys::AllLevelsCompleted,
                                     StoredKeys::Vibration,
                                     StoredKeys::Tutorial,
                                     StoredKeys::AnalyticsSessionCounter,
                                     StoredKeys::AnalyticsTotalLevelStartCounter,
                                     StoredKeys::AnalyticsLevelIncrementalNumber,
                                     StoredKeys::AnalyticsLevelPreviousNumber};
    // ElementsAre compares by position, so a new key has to be added at the same place in both
    // lists.
    EXPECT_THAT(keys, testing::ElementsAre("Level", "CurrentLevelNumber", "AllLevelsCompleted",
                                           "Vibration", "Tutorial", "Analytics_SessionCounter",
                                           "Analytics_TotalLevelStartCounter",
                                           "Analytics_LevelIncrementalNumber",
                                           "Analytics_LevelPreviousNumber"));
}

} // namespace
