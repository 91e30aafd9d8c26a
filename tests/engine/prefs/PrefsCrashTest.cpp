// A process killed at any moment leaves a store with either the old or the new committed values.
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using prefs_test::TempFolder;

namespace {

constexpr int kKeys = 300;

std::string Key(int i) {
    return "k" + std::to_string(i);
}

// The child writes round after round of the same value to every key, one Save per round, and
// reports each round on the pipe once its Save has returned.
[[noreturn]] void WriteRoundsForever(const std::string& folder, int reportFd) {
    auto prefs = Prefs::OpenFolder(folder);
    for (int round = 1;; ++round) {
        for (int i = 0; i < kKeys; ++i)
            prefs->SetInt(Key(i), round);
        prefs->SetString("round", std::string(static_cast<size_t>(round % 97) * 40, 'r') +
                                      std::to_string(round));
        prefs->Save();
        if (write(reportFd, &round, sizeof round) != sizeof round) _exit(3);
    }
}

TEST(PrefsCrash, KilledWriterLeavesOldOrNewValues) {
    TempFolder folder;
    int lastSeen = 0;
    // Kill at different moments: right after a reported commit, and a little into the next one.
    for (int attempt = 0; attempt < 12; ++attempt) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteRoundsForever(folder.path(), fds[1]);
        }
        close(fds[1]);
        int acknowledged = 0, round = 0;
        while (acknowledged < 3 + attempt % 4 && read(fds[0], &round, sizeof round) == sizeof round)
            acknowledged = round;
        usleep(static_cast<useconds_t>(attempt * 150));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

        LogCapture log;
        auto prefs = Prefs::OpenFolder(folder.path());
        ASSERT_TRUE(prefs->persistent());
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << log.Texts(LogLevel::Warning).front();
        const int value = prefs->GetInt(Key(0), -1);
        // Every committed round is there, and nothing of a round that did not commit.
        EXPECT_GE(value, acknowledged);
        for (int i = 1; i < kKeys; ++i)
            ASSERT_EQ(prefs->GetInt(Key(i), -1), value) << "key " << i;
        std::string marker = prefs->GetString("round");
        EXPECT_EQ(marker.substr(marker.size() - std::to_string(value).size()),
                  std::to_string(value));
        lastSeen = value;
    }
    EXPECT_GT(lastSeen, 0);
}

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
