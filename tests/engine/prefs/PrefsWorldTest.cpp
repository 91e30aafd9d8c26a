// Reaching the store of the current world.
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Prefs;
using prefs_test::TempFolder;
using testing_support::HeadlessWorld;

// Worlds nest: the inner one becomes current while it lives, and the outer one with its store is
// current again once the block ends.
TEST(PrefsWorld, CurrentIsTheInstalledStoreOfTheCurrentWorld) {
    HeadlessWorld outer;
    Prefs& outerPrefs = Prefs::Install(outer.world(), Prefs::InMemory());
    outerPrefs.SetInt("who", 1);
    EXPECT_EQ(&Prefs::Current(), &outerPrefs);
    {
        HeadlessWorld inner;
        // A world without a store gets one in memory, separate from the other world's.
        EXPECT_EQ(Prefs::Current().GetInt("who", -1), -1);
        EXPECT_FALSE(Prefs::Current().persistent());
        // The store made on first use is kept, so repeated calls return the same object.
        EXPECT_EQ(&Prefs::Current(), &Prefs::Current());
    }
    EXPECT_EQ(Prefs::Current().GetInt("who"), 1);
}

// Neither store is saved explicitly. The first must flush when the second replaces it, the second
// when the world ends; both are then reopened from disk.
TEST(PrefsWorld, ReplacingOrEndingTheWorldsStoreFlushesIt) {
    TempFolder first, second;
    {
        HeadlessWorld w;
        Prefs::Install(w.world(), Prefs::OpenFolder(first.path())).SetInt("a", 1);
        Prefs::Install(w.world(), Prefs::OpenFolder(second.path())).SetInt("b", 2);
        EXPECT_EQ(Prefs::Current().file(), second.Store());
    }
    EXPECT_EQ(Prefs::OpenFolder(first.path())->GetInt("a"), 1);
    EXPECT_EQ(Prefs::OpenFolder(second.path())->GetInt("b"), 2);
}

TEST(PrefsWorld, InstallWithoutAStoreIsRefused) {
    HeadlessWorld w;
    // A null store throws at the call.
    EXPECT_THROW(Prefs::Install(w.world(), nullptr), engine::InvalidOperationError);
}
