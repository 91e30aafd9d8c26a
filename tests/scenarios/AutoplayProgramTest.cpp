// The headless bot as the program runs it: it plays the authored levels through the player's
// inputs, and the same seed plays the same game.
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program of the same build.
fs::path Program() {
    return fs::path(HEROGATE_BIN);
}

struct ProgramRun {
    int code = -1;
    std::string out;
};

// Runs the bot on `dataDir`, emptied first unless `keep` is set.
ProgramRun Play(const std::string& args, const fs::path& dataDir, bool keep = false) {
    if (!keep) fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    const std::string cmd = Program().string() + " --headless --autoplay --ads none --data-dir " +
                            dataDir.string() + " " + args + " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p))
        r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class AutoplayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Program())) << Program() << " is missing: build the herogate target";
    }
    fs::path Scratch(const char* name) { return scratch_.Sub(name); }
    testing_support::ScratchFolder scratch_{"autoplay-test"};
};

TEST_F(AutoplayProgram, TheSameSeedPlaysTheSameLevelsAndTheFirstIsWon) {
    const ProgramRun a = Play("--levels 2 --seed 3", Scratch("a"));
    const ProgramRun b = Play("--levels 2 --seed 3", Scratch("b"));
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_EQ(b.code, 0) << b.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_THAT(a.out, testing::HasSubstr("level 1: index 0, theme School, won"));
    EXPECT_THAT(a.out, testing::ContainsRegex("level 2: index 1, "));
    EXPECT_THAT(a.out, testing::HasSubstr("autoplay: 2 levels, "));
    EXPECT_THAT(a.out, testing::HasSubstr(", seed 3\n"));
}

TEST_F(AutoplayProgram, TwelveLevelsRunThroughTheWholeListAndStartItOver) {
    const ProgramRun run = Play("--levels 12 --seed 1", Scratch("a"));
    ASSERT_EQ(run.code, 0) << run.out;
    std::vector<int> indices;
    std::istringstream lines(run.out);
    for (std::string text; std::getline(lines, text);) {
        int number = 0, index = 0;
        char theme[16] = {}, outcome[16] = {};
        if (std::sscanf(text.c_str(), "level %d: index %d, theme %15[^,], %15[^,]", &number, &index,
                        theme, outcome) != 4)
            continue;
        EXPECT_THAT(theme, testing::AnyOf(testing::StrEq("School"), testing::StrEq("Asgard"),
                                          testing::StrEq("City")))
            << text;
        EXPECT_THAT(outcome, testing::AnyOf(testing::StrEq("won"), testing::StrEq("lost"),
                                            testing::StrEq("timeout")))
            << text;
        EXPECT_EQ(number, static_cast<int>(indices.size()) + 1);
        indices.push_back(index);
    }
    ASSERT_EQ(indices.size(), 12u) << run.out;
    // The first pass plays the list in order (a lost level is played again); once its last
    // level is done the list starts over.
    const int last = *std::max_element(indices.begin(), indices.end());
    EXPECT_GE(last, 5) << run.out;
    size_t i = 1;
    for (; i < indices.size() && indices[i - 1] != last; ++i)
        EXPECT_TRUE(indices[i] == indices[i - 1] || indices[i] == indices[i - 1] + 1) << run.out;
    EXPECT_TRUE(std::any_of(indices.begin() + static_cast<long>(i), indices.end(),
                            [&](int index) { return index != last; }))
        << "the list never started over: " << run.out;
    EXPECT_THAT(run.out, testing::HasSubstr("autoplay: 12 levels, "));
}

TEST_F(AutoplayProgram, AStoredProgressIsWhereTheBotStarts) {
    // The first run wins level 1 and stores it; the second starts at the next level.
    const fs::path dir = Scratch("c");
    const ProgramRun first = Play("--levels 1 --seed 5", dir);
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_THAT(first.out, testing::HasSubstr("index 0, theme School, won"));
    const ProgramRun second = Play("--levels 1 --seed 5", dir, true);
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_THAT(second.out, testing::HasSubstr("level 1: index 1, "));
}

} // namespace
