// --level in a headless run: the bot starts at the named level (an index past the list wraps
// round it), and a recording made that way plays back from the same level.
#include "app/HeadlessRunner.h"
#include "tests/app/InProcessRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using app_test::InProcess;
using app_test::Outcome;

class StartLevel : public app_test::ProgramRunTest {
protected:
    StartLevel() : ProgramRunTest("start-level") {}
    app::Options Bot(int level, int levels, const fs::path& data) {
        app::Options o = BotOptions(3, levels, data);
        o.level = level;
        return o;
    }
};

TEST_F(StartLevel, TheBotStartsAtTheNamedLevel) {
    struct Case {
        int level;
        const char* first;
    };
    // Six levels ship; 8 wraps to the third.
    for (const Case& c : {Case{0, "level 1: index 0,"}, Case{4, "level 1: index 4,"},
                          Case{8, "level 1: index 2,"}}) {
        const Outcome r = InProcess(Bot(c.level, 1, Scratch("l" + std::to_string(c.level))));
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_THAT(r.out, HasSubstr(c.first)) << "--level " << c.level << "\n" << r.out;
    }
}

TEST_F(StartLevel, ItOverridesStoredProgressAndTheNextLevelFollowsIt) {
    // A store that has won the first level would start at the second; --level wins over it.
    const fs::path data = Scratch("progress");
    ASSERT_EQ(InProcess(Bot(-1, 1, data)).code, 0);
    const Outcome r = InProcess(Bot(2, 2, data));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("level 1: index 2,")) << r.out;
    // The bot wins this one; a win moves on from where the run started.
    EXPECT_THAT(r.out, testing::ContainsRegex("level 1: index 2, theme [A-Za-z]+, won"));
    EXPECT_THAT(r.out, HasSubstr("level 2: index 3,")) << r.out;
}

TEST_F(StartLevel, ARecordingMadeAtALevelPlaysBackFromIt) {
    const fs::path file = Scratch("start.replay");
    app::Options rec = Bot(5, 1, Scratch("rec"));
    rec.record = file.string();
    const Outcome recorded = InProcess(rec);
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    ASSERT_THAT(recorded.out, HasSubstr("level 1: index 5,"));

    const app::Options play = ReplayOptions(file);
    const Outcome replayed = InProcess(play);
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(replayed.out, recorded.out);
}

} // namespace
