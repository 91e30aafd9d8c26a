// Reading and writing values: the same rules for a store in memory and one on disk.
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using engine::Prefs;
using prefs_test::TempFolder;

namespace {

enum class Backend { Memory, Disk };

class PrefsValues : public ::testing::TestWithParam<Backend> {
protected:
    // Opens the store for the backend under test. The persistence check matters for Disk: a store
    // that fell back to memory could pass the tests below without touching a file.
    void SetUp() override {
        prefs =
            GetParam() == Backend::Memory ? Prefs::InMemory() : Prefs::OpenFolder(folder.path());
        ASSERT_EQ(prefs->persistent(), GetParam() == Backend::Disk);
    }
    // Declared before the store and so destroyed after it; a disk store can still flush into its
    // folder when it closes.
    TempFolder folder;
    std::unique_ptr<Prefs> prefs;
};

// Without a given default, an absent int reads as 0 and an absent string as empty.
TEST_P(PrefsValues, AbsentKeysReadAsTheGivenDefaults) {
    EXPECT_FALSE(prefs->HasKey("Level"));
    EXPECT_EQ(prefs->GetInt("Level"), 0);
    EXPECT_EQ(prefs->GetInt("Level", 1), 1);
    EXPECT_EQ(prefs->GetFloat("Speed", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("Name"), "");
    EXPECT_EQ(prefs->GetString("Name", "none"), "none");
}

// There is no Save here, so every read must be answered from the pending writes, and a second
// write to a key replaces the first.
TEST_P(PrefsValues, ReadsSeeWritesAtOnceBeforeAnySave) {
    prefs->SetInt("Level", 7);
    prefs->SetFloat("Speed", 0.25f);
    prefs->SetString("Name", "Gate");
    EXPECT_EQ(prefs->GetInt("Level", 1), 7);
    EXPECT_EQ(prefs->GetFloat("Speed"), 0.25f);
    EXPECT_EQ(prefs->GetString("Name"), "Gate");
    prefs->SetInt("Level", 8);
    EXPECT_EQ(prefs->GetInt("Level"), 8);
}

// A key read as another type than it was written reads as the default; HasKey still sees it.
TEST_P(PrefsValues, KeyReadAsAnotherTypeReadsAsTheDefault) {
    prefs->SetInt("i", 5);
    prefs->SetFloat("f", 1.5f);
    prefs->SetString("s", "5");
    EXPECT_EQ(prefs->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs->GetString("i", "d"), "d");
    EXPECT_EQ(prefs->GetInt("f", -1), -1);
    EXPECT_EQ(prefs->GetString("f", "d"), "d");
    EXPECT_EQ(prefs->GetInt("s", -1), -1);
    EXPECT_EQ(prefs->GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(prefs->HasKey("i") && prefs->HasKey("f") && prefs->HasKey("s"));
}

// A key holds one value of one type: after the string is written the old int is gone, so GetInt
// falls back to its default of -1 and does not return 3.
TEST_P(PrefsValues, WritingAnotherTypeReplacesTheValue) {
    prefs->SetInt("k", 3);
    prefs->SetString("k", "three");
    EXPECT_EQ(prefs->GetInt("k", -1), -1);
    EXPECT_EQ(prefs->GetString("k"), "three");
}

TEST_P(PrefsValues, DeleteKeyAndDeleteAll) {
    prefs->SetInt("a", 1);
    prefs->SetInt("b", 2);
    prefs->DeleteKey("a");
    prefs->DeleteKey("never-written"); // nothing to do
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_EQ(prefs->GetInt("a", 9), 9);
    EXPECT_EQ(prefs->GetInt("b"), 2);
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("b"));
    // DeleteAll clears what exists at the time of the call and does not affect later writes.
    prefs->SetInt("c", 3); // a write after DeleteAll survives it
    EXPECT_EQ(prefs->GetInt("c"), 3);
}

// Three changes to "a" end in a deletion, so after the Save it must be absent although it was set
// twice. The count is only checked to be above zero before the Save, which leaves open how
// repeated writes to a key are counted.
TEST_P(PrefsValues, SaveLeavesNothingPending) {
    prefs->SetInt("a", 1);
    prefs->SetInt("a", 2);
    prefs->DeleteKey("a");
    prefs->SetString("b", "x");
    EXPECT_GT(prefs->pendingCount(), 0u);
    prefs->Save();
    EXPECT_EQ(prefs->pendingCount(), 0u);
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_EQ(prefs->GetString("b"), "x");
}

// Runs each test above once per backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsValues, ::testing::Values(Backend::Memory, Backend::Disk),
                         [](const auto& info) {
                             return info.param == Backend::Memory ? "Memory" : "Disk";
                         });

} // namespace
