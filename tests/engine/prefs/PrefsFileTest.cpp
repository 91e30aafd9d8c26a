// The store on disk: what survives a reopen, and what happens to files that are not a store.
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/TempFolder.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using prefs_test::ReadBytes;
using prefs_test::TempFolder;
using prefs_test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Runs SQL on a file directly, as another program would.
void RawSql(const std::string& file, const std::string& sql) {
    // sqlite3_open creates a missing file, so the makers below can build a foreign database from
    // nothing.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases it, and the handle is closed before the
    // assertion, because a failed ASSERT returns from the function at once.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Both parts must occur in the same warning. With b left empty only a decides, since find("")
// matches at position 0 of any text.
bool AnyWarningContains(const LogCapture& log, const std::string& a, const std::string& b = "") {
    for (const auto& text : log.Texts(LogLevel::Warning))
        if (text.find(a) != std::string::npos && text.find(b) != std::string::npos) return true;
    return false;
}

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleLevel(LogLevel::Warning, false); }
    std::unique_ptr<Prefs> Open() { return Prefs::OpenFolder(folder.path()); }
    // Declared before the log and outliving every store a test body opens, so a store that flushes
    // on closing still has its folder.
    TempFolder folder;
    LogCapture log;
};

// Awkward keys and values go through as bound data, byte for byte.
TEST_F(PrefsFile, ValuesSurviveAReopenExactly) {
    // The explicit length keeps the byte after the NUL; built from the bare literal, the string
    // would end at "a".
    const std::string nul("a\0b", 3);
    const std::string injection = "x'); DROP TABLE prefs; --";
    const std::string big(1 << 20, 'z');
    {
        auto p = Open();
        p->SetInt("max", INT_MAX);
        p->SetInt("min", INT_MIN);
        p->SetFloat("third", 1.0f / 3.0f);
        p->SetFloat("negzero", -0.0f);
        p->SetFloat("inf", std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a double into NULL, so this value does not come back by
        // itself the way the other floats do.
        p->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        p->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        p->SetString("empty", "");
        p->SetString("nul", nul);
        p->SetString(injection, injection);
        p->SetString("unicode", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x9B\xA1");
        p->SetString("big", big);
        // The empty string is a key like any other.
        p->SetInt("", 42);
        p->Save();
    }
    auto p = Open();
    EXPECT_EQ(p->GetInt("max"), INT_MAX);
    EXPECT_EQ(p->GetInt("min"), INT_MIN);
    EXPECT_EQ(p->GetFloat("third"), 1.0f / 3.0f);
    // -0.0f == 0.0f holds, so an equality check would miss a lost sign. The default of 1.0f is
    // positive, so an absent key fails here too.
    EXPECT_TRUE(std::signbit(p->GetFloat("negzero", 1.0f)));
    EXPECT_EQ(p->GetFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN never equals itself, hence isnan; the default 0.0f makes a missing value fail.
    EXPECT_TRUE(std::isnan(p->GetFloat("nan", 0.0f)));
    EXPECT_EQ(p->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(p->HasKey("empty"));
    // The non-empty default tells a stored empty string from an absent key.
    EXPECT_EQ(p->GetString("empty", "default"), "");
    EXPECT_EQ(p->GetString("nul"), nul);
    EXPECT_EQ(p->GetString(injection), injection);
    EXPECT_EQ(p->GetString("unicode"), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x9B\xA1");
    EXPECT_EQ(p->GetString("big"), big);
    EXPECT_EQ(p->GetInt("", 0), 42);
    EXPECT_EQ(p->GetInt("third", -1), -1); // types survive too
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

// Covers both kinds of deletion: one key whose row is already committed, then DeleteAll with a new
// write in the same Save. Each result is read through a newly opened store, so it comes from the
// disk and not from memory.
TEST_F(PrefsFile, DeletionsReachTheDiskAtSave) {
    {
        auto p = Open();
        for (const char* k : {"a", "b", "c"})
            p->SetInt(k, 1);
        p->Save();
        p->DeleteKey("a");
        p->Save();
    }
    {
        auto p = Open();
        EXPECT_FALSE(p->HasKey("a"));
        EXPECT_TRUE(p->HasKey("b"));
        // "b" and "c" must go while "d", written afterwards, stays; applying the two in the other
        // order would lose "d".
        p->DeleteAll();
        p->SetInt("d", 4);
        p->Save();
    }
    auto p = Open();
    EXPECT_FALSE(p->HasKey("b"));
    EXPECT_FALSE(p->HasKey("c"));
    EXPECT_EQ(p->GetInt("d"), 4);
}

// Save is not called here: the write is still pending when p goes out of scope, and closing the
// store has to commit it.
TEST_F(PrefsFile, ClosingTheStoreFlushesPendingWrites) {
    {
        auto p = Open();
        p->SetString("Tutorial", "Tutorial");
        EXPECT_EQ(p->pendingCount(), 1u);
    }
    EXPECT_EQ(Open()->GetString("Tutorial"), "Tutorial");
}

// None of the three levels a, b and c exists beforehand. The value is flushed when p closes and
// read back through a second store on the same path.
TEST_F(PrefsFile, MissingFolderIsCreated) {
    std::string nested = folder.File("a/b/c");
    {
        auto p = Prefs::OpenFolder(nested);
        ASSERT_TRUE(p->persistent());
        EXPECT_EQ(p->file(), nested + "/prefs.sqlite");
        p->SetInt("x", 1);
    }
    EXPECT_EQ(Prefs::OpenFolder(nested)->GetInt("x"), 1);
}

// Something at the store's place that is not a store: it is moved aside untouched, with a
// warning that names the file and the problem, and the game starts from defaults.
struct BrokenCase {
    const char* name;
    void (*make)(const std::string& file);
    // Matched as a substring of the warning, so it has to follow the wording of the message.
    const char* problem; // part of the warning
};

void MakeGarbage(const std::string& f) {
    WriteBytes(f, std::string(5000, '\x5A') + "not a database");
}
// The file inside lets the test check that the folder was moved with its contents.
void MakeFolder(const std::string& f) {
    fs::create_directories(f);
    WriteBytes(f + "/inside.txt", "keep me");
}
void MakeForeignTables(const std::string& f) {
    RawSql(f, "CREATE TABLE scores (player TEXT, points INT)");
}
void MakeWrongColumns(const std::string& f) {
    RawSql(f, "CREATE TABLE prefs (k TEXT, v)");
}
// The columns are the ones the store expects, so only the application_id marks the file as
// foreign.
void MakeForeignApplication(const std::string& f) {
    RawSql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA "
              "application_id = 7");
}
// 2000 values of 100 bytes make at least 200,000 bytes, so half the file still has an intact
// header but lacks many pages. The inner block closes the store first, so everything is written
// before the cut.
void MakeTruncated(const std::string& f) {
    {
        auto p = Prefs::OpenFolder(fs::path(f).parent_path().string());
        for (int i = 0; i < 2000; ++i)
            p->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    fs::resize_file(f, fs::file_size(f) / 2);
}
// The temporary store is destroyed at the end of its statement, which flushes "x" to the file. The
// 16 bytes then overwritten are the signature that opens every SQLite database.
void MakeHeaderDamage(const std::string& f) {
    { Prefs::OpenFolder(fs::path(f).parent_path().string())->SetInt("x", 1); }
    std::string bytes = ReadBytes(f);
    for (size_t i = 0; i < 16; ++i)
        bytes[i] = '#';
    WriteBytes(f, bytes);
}

// The signature stays intact here, so the file still looks like a database at first; bytes 16 and
// 17 read big-endian as 0 * 256 + 7 = 7.
void MakeBadPageSize(const std::string& f) {
    { Prefs::OpenFolder(fs::path(f).parent_path().string())->SetInt("x", 1); }
    std::string bytes = ReadBytes(f);
    bytes[16] = '\x00'; // the page size: 7 is not a power of two
    bytes[17] = '\x07';
    WriteBytes(f, bytes);
}

// Adds the parameter through WithParamInterface because PrefsFile already derives from Test;
// TestWithParam would bring in a second Test base.
class PrefsBroken : public PrefsFile, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(PrefsBroken, IsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    const std::string file = folder.Store();
    GetParam().make(file);
    const bool wasFolder = fs::is_directory(file);
    // Taken before the store opens, to prove later that the moved copy is unchanged byte for byte.
    const std::string before = wasFolder ? ReadBytes(file + "/inside.txt") : ReadBytes(file);
    // Some makers open a store themselves, so the log is emptied to leave only the warnings of the
    // open under test.
    log.Clear();

    auto p = Open();
    EXPECT_TRUE(AnyWarningContains(log, file, GetParam().problem))
        << testing::PrintToString(log.Texts(LogLevel::Warning));
    EXPECT_TRUE(AnyWarningContains(log, file + ".corrupt-1"));
    ASSERT_TRUE(p->persistent());
    // "x" and "key0" were written by the makers that damage a real store; nothing of the old
    // content may turn up in the new one.
    EXPECT_FALSE(p->HasKey("x"));
    EXPECT_FALSE(p->HasKey("key0"));
    const std::string aside = file + ".corrupt-1";
    EXPECT_EQ(wasFolder ? ReadBytes(aside + "/inside.txt") : ReadBytes(aside), before);

    // The fresh store works and keeps what it is given.
    p->SetInt("Level", 3);
    p->Save();
    // Closed before reopening, so the check reads what reached the disk, and the cleared log shows
    // that the fresh store opens without a warning.
    p.reset();
    log.Clear();
    EXPECT_EQ(Open()->GetInt("Level"), 3);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsBroken,
    ::testing::Values(BrokenCase{"Garbage", MakeGarbage, "is not a database file"},
                      BrokenCase{"Folder", MakeFolder, "is a folder"},
                      BrokenCase{"ForeignTables", MakeForeignTables,
                                 "has no prefs table (its tables: scores)"},
                      BrokenCase{"WrongColumns", MakeWrongColumns,
                                 "columns (k, v) instead of (key, type, value)"},
                      BrokenCase{"ForeignApplication", MakeForeignApplication, "another program"},
                      BrokenCase{"Truncated", MakeTruncated, "malformed"},
                      BrokenCase{"HeaderDamage", MakeHeaderDamage, "is not a database file"},
                      BrokenCase{"BadPageSize", MakeBadPageSize, "file is not a database"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number counts as taken even if only a journal bears it: 1 has a file and 2 only a "-wal", so
// the third broken file must go to 3.
TEST_F(PrefsFile, EarlierBrokenFilesAreNeverOverwritten) {
    const std::string file = folder.Store();
    WriteBytes(file + ".corrupt-1", "first");
    WriteBytes(file + ".corrupt-2-wal", "a journal of the second");
    WriteBytes(file, "third");
    Open();
    EXPECT_EQ(ReadBytes(file + ".corrupt-1"), "first");
    EXPECT_EQ(ReadBytes(file + ".corrupt-2-wal"), "a journal of the second");
    EXPECT_EQ(ReadBytes(file + ".corrupt-3"), "third");
}

// A journal beside a broken file goes with it: left behind, it would be replayed into the
// fresh store.
TEST_F(PrefsFile, JournalFilesMoveAsideWithTheBrokenFile) {
    const std::string file = folder.Store();
    WriteBytes(file, "garbage");
    WriteBytes(file + "-wal", "old wal");
    WriteBytes(file + "-shm", "old shm");
    // The suffix stays at the end of the new name, as in ".corrupt-1-wal", so each journal still
    // matches its database file.
    auto p = Open();
    EXPECT_EQ(ReadBytes(file + ".corrupt-1-wal"), "old wal");
    EXPECT_EQ(ReadBytes(file + ".corrupt-1-shm"), "old shm");
    p->SetInt("a", 1);
    p->Save();
    p.reset();
    EXPECT_EQ(Open()->GetInt("a"), 1);
}

// Bad rows cost only themselves: the good row still loads, and each skipped key is named in quotes
// in a warning. 9000000000 is a valid SQLite integer but lies above INT_MAX, 2147483647.
TEST_F(PrefsFile, RowsThatDoNotHoldTheirTypeAreSkippedWithAWarning) {
    { Open()->SetInt("good", 1); }
    RawSql(folder.Store(), "INSERT INTO prefs VALUES ('badint', 0, 'text'), ('badtag', 9, 1),"
                           " ('hugeint', 0, 9000000000), ('nullstring', 2, NULL)");
    auto p = Open();
    EXPECT_EQ(p->GetInt("good"), 1);
    for (const char* key : {"badint", "badtag", "hugeint", "nullstring"}) {
        EXPECT_FALSE(p->HasKey(key)) << key;
        EXPECT_TRUE(AnyWarningContains(log, folder.Store(), std::string("\"") + key + "\"")) << key;
    }
    EXPECT_FALSE(fs::exists(folder.Store() + ".corrupt-1")); // the store itself is fine
}

// While another program holds the database locked, a save fails without losing anything; the
// next save commits it all.
TEST_F(PrefsFile, FailedSaveKeepsTheWritesPending) {
    auto p = Open();
    p->SetInt("kept", 1);
    p->Save();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.Store().c_str(), &other), SQLITE_OK);
    // The exclusive transaction on a second connection keeps the store from writing until the
    // ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    p->SetInt("kept", 2);
    p->DeleteKey("missing");
    p->SetString("new", "n");
    p->Save();
    EXPECT_TRUE(AnyWarningContains(log, folder.Store(), "saving failed"));
    // "kept" and "new" are pending; deleting a key that was never stored adds nothing to the
    // count.
    EXPECT_EQ(p->pendingCount(), 2u);
    // Reads go on returning the unsaved value after the failed save.
    EXPECT_EQ(p->GetInt("kept"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    p->Save();
    EXPECT_EQ(p->pendingCount(), 0u);
    p.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("kept"), 2);
    EXPECT_EQ(reopened->GetString("new"), "n");
}

// A regular file stands where a parent folder is needed, so "sub" cannot be created. The store
// must still work for reads and writes, and Save must neither lose the value nor touch that file.
TEST_F(PrefsFile, FolderThatCannotBeCreatedKeepsValuesInMemory) {
    WriteBytes(folder.File("plainfile"), "x");
    auto p = Prefs::OpenFolder(folder.File("plainfile/sub"));
    EXPECT_FALSE(p->persistent());
    EXPECT_TRUE(AnyWarningContains(log, "plainfile/sub", "in memory only"));
    p->SetInt("a", 1);
    p->Save();
    EXPECT_EQ(p->GetInt("a"), 1);
    EXPECT_EQ(ReadBytes(folder.File("plainfile")), "x");
}

} // namespace
