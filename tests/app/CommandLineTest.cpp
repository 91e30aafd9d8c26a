// The herogate program as a user meets it: flags, exit codes, and where its data goes.
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What one run of the program left behind: its exit code, or -1 when it could not be started or
// did not exit normally, and everything it printed.
struct Outcome {
    int exitCode;
    std::string output;
};

// Runs the built program through the shell and waits for it to end. The shell splits args at
// spaces, and 2>&1 joins the error stream to the output, so tests can look for a message without
// caring which stream carried it.
Outcome Herogate(const std::string& args) {
    std::string cmd = std::string(HEROGATE_BIN) + " " + args + " 2>&1";
    Outcome r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    // Reads until the pipe is at its end before closing it; a program with much to say would
    // otherwise block on a full pipe or lose its reader.
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.output.append(buf.data(), n);
    int status = pclose(p);
    // A run ended by a signal has no exit status, and the -1 given instead matches none of the
    // codes expected below, so a crash fails the test.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

// A bad flag or value gets one line naming it and what is allowed, then a pointer to --help.
struct BadFlag {
    const char* args;
    std::vector<std::string> said; // all in the first line
};

// Runs the one test body below once for each BadFlag row.
class BadFlags : public testing::TestWithParam<BadFlag> {};

// Each case runs headless, so a value let through ends quickly instead of opening a window.
TEST_P(BadFlags, GetOneLineAndExitWithTwo) {
    Outcome r = Herogate(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    const auto eol = r.output.find('\n');
    // Must stop the test here: without a line break, eol + 1 would wrap round to 0 and the checks
    // below would compare the wrong text.
    ASSERT_NE(eol, std::string::npos) << r.output;
    const std::string first = r.output.substr(0, eol);
    for (const std::string& part : GetParam().said)
        EXPECT_THAT(first, testing::HasSubstr(part));
    // An exact match on everything after the first line, so an extra line of any kind fails.
    EXPECT_EQ(r.output.substr(eol + 1), "run with --help\n") << "not the usage: " << r.output;
    EXPECT_LT(first.size(), 120u) << "no 300-digit range";
}

// Besides plain nonsense, the rows cover values at the edges: 99999999999999999999 is too large
// for 64 bits, 0 levels is one below the lowest allowed, and nan parses as a floating-point number
// yet is not above 0. The last two rows hold flags that are fine alone but wrong in their
// combination.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadFlags,
    testing::Values(
        BadFlag{"--headless --level abc", {"--level", "\"abc\"", "whole number from 0"}},
        BadFlag{"--headless --level 99999999999999999999",
                {"--level", "99999999999999999999", "from 0"}},
        BadFlag{"--headless --levels 0", {"--levels", "\"0\"", "from 1"}},
        BadFlag{"--headless --seconds nan", {"--seconds", "\"nan\"", "above 0"}},
        BadFlag{"--headless --at -2", {"--at", "\"-2\"", "0 or more"}},
        BadFlag{"--headless --seed -1", {"--seed", "\"-1\"", "whole number"}},
        BadFlag{"--headless --seed", {"--seed", "needs a value", "whole number"}},
        BadFlag{"--headless --window 12x", {"--window", "\"12x\"", "540x960"}},
        BadFlag{"--headless --ads sometimes", {"--ads", "\"sometimes\"", "one of: none"}},
#if !HEROGATE_HAS_DEMO_ADS
        // Only what the build has is offered.
        BadFlag{"--headless --ads demo", {"--ads", "\"demo\"", "one of: none"}},
#endif
        BadFlag{"--headless --assets /no/such/folder",
                {"--assets", "/no/such/folder", "folder that exists"}},
        BadFlag{"--headless --bogus", {"unknown flag --bogus"}},
        BadFlag{"--headless=maybe", {"--headless", "\"maybe\"", "takes none"}},
        BadFlag{"--replay some.replay", {"--replay", "--headless"}},
        BadFlag{"--headless --replay some.replay --autoplay", {"--replay", "--autoplay"}}));

TEST(CommandLine, HelpExitsCleanly) {
    Outcome r = Herogate("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.output, testing::HasSubstr("--data-dir"));
    EXPECT_THAT(r.output, testing::HasSubstr("--verbose"));
}

// The CMake switches HEROGATE_ADS_DEMO and HEROGATE_ANALYTICS_FILE decide what is compiled in.
TEST(CommandLine, HelpSaysWhichKitsThisBuildHas) {
    Outcome r = Herogate("--help");
    ASSERT_EQ(r.exitCode, 0);
    // The semicolon after none matters: "ad connectors none" alone would also match the text of a
    // build that lists the demo connector.
    const std::string ads =
        HEROGATE_HAS_DEMO_ADS ? "ad connectors none, demo" : "ad connectors none;";
    const std::string analytics =
        HEROGATE_HAS_FILE_ANALYTICS ? "analytics kit file" : "analytics kit none";
    EXPECT_THAT(r.output, testing::HasSubstr("Kits in this build: " + ads));
    EXPECT_THAT(r.output, testing::HasSubstr(analytics));
#if HEROGATE_HAS_DEMO_ADS
    // Where the demo connector is announced, a short run must accept it too, so the help text and
    // the flag parser cannot drift apart.
    const testing_support::ScratchFolder scratch("app");
    const std::string data = scratch.Sub("kits").string();
    EXPECT_EQ(Herogate("--headless --seconds 1 --ads demo --data-dir " + data).exitCode, 0);
#endif
}

// The facades write their lines at info level: shown only when asked for.
TEST(CommandLine, VerboseShowsTheServicesLines) {
    // Both runs share the seed and the level count, so the flag is the only difference between
    // their command lines.
    const std::string run = "--headless --autoplay --levels 2 --seed 3";
    Outcome quiet = Herogate(run);
    Outcome verbose = Herogate(run + " --verbose");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
    for (const char* prefix : {"[MyAds] ", "Analytics - "}) {
        // The first check guards the second: a prefix that was renamed would be missing from the
        // quiet run as well and prove nothing by its absence.
        EXPECT_THAT(verbose.output, testing::HasSubstr(prefix));
        EXPECT_THAT(quiet.output, testing::Not(testing::HasSubstr(prefix)));
    }
}

TEST(CommandLine, HeadlessRunKeepsItsDataInTheGivenFolder) {
    const testing_support::ScratchFolder scratch("app");
    const std::string data = scratch.Sub("data").string();
    Outcome r = Herogate("--headless --seconds 2 --ads none --data-dir " + data);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The stored preferences are the sign that the folder was used, even after a run of only two
    // simulated seconds.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "prefs.sqlite")) << r.output;
}

TEST(CommandLine, ABrokenAssetsFolderIsNamedAndNothingCrashes) {
    const testing_support::ScratchFolder scratch("app");
    // The JSON breaks off after the colon, so it cannot parse; the parent of the written file is
    // the folder handed to --assets.
    const std::string assets = scratch.Write("assets/Broken.json", "{ \"name\": ").parent_path();
    Outcome r = Herogate("--headless --seconds 1 --assets " + assets + " --data-dir " +
                         scratch.Sub("d2").string());
    // The folder exists, so the flag itself is valid and the run fails with 1, not with the 2 that
    // a bad flag gives.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.output, testing::HasSubstr("Broken.json"));
    EXPECT_THAT(r.output, testing::HasSubstr("invalid JSON"));
}
