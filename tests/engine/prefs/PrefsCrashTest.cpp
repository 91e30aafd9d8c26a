// A process killed at any moment leaves a store with either the old or the new committed values.
// The kill count and the seed of the kill moments come from HEROGATE_PREFS_KILLS and
// HEROGATE_PREFS_KILL_SEED (scripts/prefs-kill runs many more kills than the suite does).
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using prefs_test::TempFolder;
namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 300;

std::string Key(int i) {
    return "k" + std::to_string(i);
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The round marker: a string whose length changes every round (so pages split and merge) and
// that ends in the round number.
std::string Marker(int round) {
    return std::string(static_cast<size_t>(round % 97) * 40, 'r') + std::to_string(round);
}

// The child writes round after round of the same value to every key, one Save per round, and
// reports each round on the pipe once its Save has returned. Odd rounds hold the key "odd",
// even rounds delete it, so deletions must commit with the rest of their round.
[[noreturn]] void WriteRoundsForever(const std::string& folder, int reportFd) {
    auto prefs = Prefs::OpenFolder(folder);
    for (int round = 1;; ++round) {
        for (int i = 0; i < kKeys; ++i)
            prefs->SetInt(Key(i), round);
        prefs->SetString("round", Marker(round));
        if (round % 2)
            prefs->SetFloat("odd", static_cast<float>(round));
        else
            prefs->DeleteKey("odd");
        prefs->Save();
        if (write(reportFd, &round, sizeof round) != sizeof round) _exit(3);
    }
}

// SQLite's own full check of the file, run as another program would before the game opens it.
std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return message;
    }
    std::string verdict;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            verdict += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return verdict;
}

// Every value of the store belongs to one round; returns that round (-1 after a failure).
int RoundHeldBy(const Prefs& prefs) {
    const int value = prefs.GetInt(Key(0), -1);
    for (int i = 1; i < kKeys; ++i) {
        EXPECT_EQ(prefs.GetInt(Key(i), -1), value) << "key " << i;
        if (prefs.GetInt(Key(i), -1) != value) return -1;
    }
    if (value < 0) return value;
    EXPECT_EQ(prefs.GetString("round"), Marker(value));
    EXPECT_EQ(prefs.HasKey("odd"), value % 2 == 1) << "round " << value;
    if (value % 2) {
        EXPECT_EQ(prefs.GetFloat("odd"), static_cast<float>(value));
    }
    return value;
}

struct Kill {
    int acknowledged = 0; // the last round the writer reported committed
    bool signalled = false;
};

// Starts a writer on `folder`, waits for `rounds` reported commits, waits `delayUs` more and
// kills it; then reads every report it managed to send.
Kill KillWriterAfter(const std::string& folder, int rounds, int delayUs) {
    Kill k;
    int fds[2];
    if (pipe(fds) != 0) return k;
    pid_t child = fork();
    if (child < 0) return k;
    if (child == 0) {
        close(fds[0]);
        WriteRoundsForever(folder, fds[1]);
    }
    close(fds[1]);
    int round = 0;
    while (k.acknowledged < rounds && read(fds[0], &round, sizeof round) == sizeof round)
        k.acknowledged = round;
    usleep(static_cast<useconds_t>(delayUs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    k.signalled = WIFSIGNALED(status);
    while (read(fds[0], &round, sizeof round) == sizeof round)
        k.acknowledged = round;
    close(fds[0]);
    return k;
}

TEST(PrefsCrash, KilledWriterLeavesOldOrNewValues) {
    const int kills = EnvInt("HEROGATE_PREFS_KILLS", 24);
    const unsigned seed = static_cast<unsigned>(EnvInt("HEROGATE_PREFS_KILL_SEED", 1));
    std::mt19937 rng(seed);
    TempFolder folder;
    int survived = 0;
    for (int attempt = 0; attempt < kills; ++attempt) {
        SCOPED_TRACE("kill " + std::to_string(attempt) + " of seed " + std::to_string(seed));
        // Sometimes at once after a reported commit, mostly somewhere inside a later one.
        const int rounds = std::uniform_int_distribution<int>(1, 4)(rng);
        const int delayUs = attempt % 4 == 0 ? 0 : std::uniform_int_distribution<int>(0, 3000)(rng);
        const Kill k = KillWriterAfter(folder.path(), rounds, delayUs);
        ASSERT_TRUE(k.signalled) << "the writer ended on its own";
        ASSERT_GE(k.acknowledged, rounds);

        ASSERT_EQ(IntegrityCheck(folder.Store()), "ok");
        LogCapture log;
        auto prefs = Prefs::OpenFolder(folder.path());
        ASSERT_TRUE(prefs->persistent());
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << log.Texts(LogLevel::Warning).front();
        // The last reported round, or the one the kill cut short if its commit had landed.
        const int held = RoundHeldBy(*prefs);
        EXPECT_GE(held, k.acknowledged);
        EXPECT_LE(held, k.acknowledged + 1);
        if (!HasFailure()) ++survived;
    }
    std::printf("[ prefs    ] %d of %d kills survived (seed %u)\n", survived, kills, seed);
}

// A store damaged after a crash (cut short, or a page lost to zeros): the game either finds it
// whole, or moves it aside with a warning naming the file and starts from defaults. Never a
// crash, never values from two rounds.
struct Damage {
    const char* name;
    void (*apply)(const std::string& file, std::mt19937& rng);
};

void CutShort(const std::string& file, std::mt19937& rng) {
    const auto size = fs::file_size(file);
    fs::resize_file(file, std::uniform_int_distribution<std::uintmax_t>(1, size - 1)(rng));
}

void ZeroAPage(const std::string& file, std::mt19937& rng) {
    std::string bytes = prefs_test::ReadBytes(file);
    ASSERT_GE(bytes.size(), 100u);
    // The page size is in the header, big-endian at offset 16 (1 stands for 65536).
    std::uintmax_t pageSize =
        static_cast<unsigned char>(bytes[16]) * 256u + static_cast<unsigned char>(bytes[17]);
    if (pageSize == 1) pageSize = 65536;
    const auto pages = bytes.size() / pageSize;
    ASSERT_GE(pages, 2u);
    // Not the first page: a broken header has its own tests.
    const auto page = std::uniform_int_distribution<std::uintmax_t>(1, pages - 1)(rng);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * pageSize), pageSize, '\0');
    prefs_test::WriteBytes(file, bytes);
}

class PrefsCrashDamage : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override { engine::Log::SetConsoleLevel(LogLevel::Warning, false); }
};

TEST_P(PrefsCrashDamage, IsFoundWholeOrMovedAsideAndTheGameStartsOnDefaults) {
    const int kills = std::max(1, EnvInt("HEROGATE_PREFS_KILLS", 24) / 4);
    const unsigned seed = static_cast<unsigned>(EnvInt("HEROGATE_PREFS_KILL_SEED", 1));
    std::mt19937 rng(seed);
    TempFolder folder;
    int quarantined = 0;
    for (int attempt = 0; attempt < kills; ++attempt) {
        SCOPED_TRACE("kill " + std::to_string(attempt) + " of seed " + std::to_string(seed));
        const Kill k = KillWriterAfter(folder.path(), std::uniform_int_distribution<int>(2, 5)(rng),
                                       std::uniform_int_distribution<int>(0, 2000)(rng));
        ASSERT_TRUE(k.signalled);
        int held = -1;
        {
            // Opened and closed once, so the journal is folded into the store file.
            auto prefs = Prefs::OpenFolder(folder.path());
            held = RoundHeldBy(*prefs);
        }
        ASSERT_FALSE(fs::exists(folder.Store() + "-wal"));
        GetParam().apply(folder.Store(), rng);

        LogCapture log;
        auto prefs = Prefs::OpenFolder(folder.path());
        ASSERT_TRUE(prefs->persistent());
        const auto warnings = log.Texts(LogLevel::Warning);
        const std::string aside = folder.Store() + ".corrupt-" + std::to_string(quarantined + 1);
        if (warnings.empty()) {
            EXPECT_EQ(RoundHeldBy(*prefs), held);
        } else {
            ++quarantined;
            EXPECT_NE(warnings.front().find(folder.Store()), std::string::npos) << warnings.front();
            EXPECT_TRUE(fs::exists(aside)) << warnings.front();
            EXPECT_FALSE(prefs->HasKey(Key(0)));
            EXPECT_FALSE(prefs->HasKey("round"));
        }
        prefs.reset();
        EXPECT_EQ(IntegrityCheck(folder.Store()), "ok");
    }
    std::printf("[ prefs    ] %s: %d of %d damaged stores moved aside (seed %u)\n", GetParam().name,
                quarantined, kills, seed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsCrashDamage,
                         ::testing::Values(Damage{"CutShort", CutShort},
                                           Damage{"ZeroedPage", ZeroAPage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsCrash, WritesWithoutSaveAreLostOnACrashButCommittedOnesStay) {
    TempFolder folder;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto prefs = Prefs::OpenFolder(folder.path());
        prefs->SetInt("Vibration", 0);
        prefs->Save();
        prefs->SetInt("Vibration", 1);
        prefs->SetString("Tutorial", "Tutorial");
        char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(3);
        pause();
        _exit(0);
    }
    close(fds[1]);
    char done = 0;
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);

    auto prefs = Prefs::OpenFolder(folder.path());
    EXPECT_EQ(prefs->GetInt("Vibration", 1), 0);
    EXPECT_FALSE(prefs->HasKey("Tutorial"));
}

} // namespace
