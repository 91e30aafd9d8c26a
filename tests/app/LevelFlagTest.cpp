// --level through the program's own parser: level indices start at 0, and a negative one is a
// bad flag (exit code 2), not a quiet "no level given".
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    int code;
    int level;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "herogate");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    app::Options o;
    const int code = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
    return {code, o.level};
}

TEST(LevelFlag, TheFirstLevelIsAcceptedAndANegativeOneIsRefused) {
    struct Case {
        const char* value;
        int code;  // -1: parsing went through
        int level; // read when it went through
    };
    for (const Case& c : {Case{"0", -1, 0}, Case{"5", -1, 5}, Case{"-1", 2, 0}}) {
        testing::internal::CaptureStderr(); // the usage text of a refusal
        const Parsed p = Parse({"--headless", "--level", c.value});
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.code, c.code) << "--level " << c.value << "\n" << printed;
        if (p.code == -1) {
            EXPECT_EQ(p.level, c.level) << "--level " << c.value;
        } else {
            EXPECT_NE(printed.find("--level"), std::string::npos) << printed;
        }
    }
}

} // namespace
