// The kit that writes one JSON line per event in the data folder (compiled in with the CMake
// switch HEROGATE_ANALYTICS_FILE; these tests are left out without it).
#include "engine/sdk/FileAnalyticsKit.h"
#include "engine/core/Log.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace engine;
using namespace engine::sdk;

namespace {

// Parses each line as a JSON document of its own. A broken line makes parse throw, which fails the
// test, and a file that can't be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::string& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        out.push_back(nlohmann::json::parse(line));
    return out;
}

} // namespace

TEST(FileAnalyticsKit, HoldsEventsUntilInitialisedThenWritesOneJsonLineEach) {
    const testing_support::ScratchFolder dir("sdk");
    // Neither of the two inner folders exists yet, so the kit has to create the whole path before
    // it can write.
    FileAnalyticsKit kit((dir.path() / "nested" / "data").string());
    kit.ProgressionEvent(ProgressionStatus::Start, "Level 1");
    EXPECT_FALSE(std::filesystem::exists(kit.path())) << "nothing is written before initialising";

    kit.Initialize();
    kit.ProgressionEvent(ProgressionStatus::Fail, "Level1", 0);
    kit.DesignEvent("Levels:Duration:1", 12);
    kit.ProgressionEvent(ProgressionStatus::Undefined, "param1 \"quoted\"\n");

    // The kit is still alive while its file is read, so lines must reach the file as events are
    // sent, not when the kit is destroyed. The initialize line comes first, then the event held
    // from before, then the later three.
    auto lines = ReadLines(kit.path());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], nlohmann::json({{"event", "initialize"}}));
    // Whole objects are compared, so an extra key would fail. An event without a score has no
    // score key, while a score of 0 below is written out.
    EXPECT_EQ(lines[1],
              nlohmann::json({{"event", "progression"}, {"status", "start"}, {"name", "Level 1"}}));
    EXPECT_EQ(
        lines[2],
        nlohmann::json(
            {{"event", "progression"}, {"status", "fail"}, {"name", "Level1"}, {"score", 0}}));
    EXPECT_EQ(lines[3], nlohmann::json(
                            {{"event", "design"}, {"name", "Levels:Duration:1"}, {"value", 12.0}}));
    // The line break in the name must be escaped in the file. Written raw, it would split the
    // record in two and ReadLines would throw.
    EXPECT_EQ(lines[4]["name"], "param1 \"quoted\"\n");
    EXPECT_EQ(lines[4]["status"], "undefined");
    EXPECT_TRUE(kit.healthy());
}

TEST(FileAnalyticsKit, LaterRunsAppendToTheSameFile) {
    const testing_support::ScratchFolder dir("sdk");
    std::string path;
    // The kit is destroyed at the end of each pass, so the second one opens a file that already
    // has content. Each pass adds an initialize line and an event, which puts the names at indexes
    // 1 and 3.
    for (const char* name : {"first", "second"}) {
        FileAnalyticsKit kit(dir.path().string());
        kit.Initialize();
        kit.DesignEvent(name, 1);
        path = kit.path();
    }
    auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["name"], "first");
    EXPECT_EQ(lines[3]["name"], "second");
}

TEST(FileAnalyticsKit, NamesThatAreNotUtf8AreWrittenReplacedNotThrown) {
    const testing_support::ScratchFolder dir("sdk");
    FileAnalyticsKit kit(dir.path().string());
    kit.Initialize();
    // The bytes 0xff and 0xfe can't occur in UTF-8, and the JSON library throws on such text by
    // default when writing it out.
    EXPECT_NO_THROW(kit.ProgressionEvent(ProgressionStatus::Start, std::string("Level \xff\xfe")));
    auto lines = ReadLines(kit.path());
    ASSERT_EQ(lines.size(), 2u);
    // Only the readable start of the name is compared, which leaves the form of the replacement
    // open.
    EXPECT_EQ(lines[1]["name"].get<std::string>().rfind("Level ", 0), 0u);
}

TEST(FileAnalyticsKit, UnwritableFolderWarnsOnceNamingTheFileAndCarriesOn) {
    const testing_support::ScratchFolder dir("sdk");
    std::filesystem::create_directories(dir.path());
    const auto blocker = dir.path() / "not-a-folder";
    // The temporary stream closes at the end of this statement and leaves a regular file where a
    // folder is needed. Creating a folder beneath it fails whatever rights the user has, which a
    // permission change would not ensure.
    std::ofstream(blocker) << "x";

    LogCapture log;
    FileAnalyticsKit kit((blocker / "data").string());
    kit.Initialize();
    kit.DesignEvent("a", 1);
    kit.DesignEvent("b", 2);

    EXPECT_FALSE(kit.healthy());
    auto warnings = log.Texts(LogLevel::Warning);
    // Initialize and both events meet the same failure, but only one warning may be logged.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], testing::HasSubstr(kit.path()));
    EXPECT_THAT(warnings[0], testing::HasSubstr("cannot create its folder"));
}
