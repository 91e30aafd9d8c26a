// The tests' scratch folder itself: tests running at once must never share one, and nothing may
// stay behind to leak into the next run.
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testing_support::ScratchFolder;
namespace fs = std::filesystem;

TEST(ScratchFolder, EachIsFreshAndApartAndGoesWithEverythingInIt) {
    fs::path first, second, nested;
    {
        const ScratchFolder a("same");
        const ScratchFolder b("same");
        first = a.path();
        second = b.path();
        EXPECT_NE(first, second) << "the same name twice in one test";
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_TRUE(fs::is_empty(first));
        nested = a.Write("deep/er/file.txt", "text");
        EXPECT_FALSE(fs::exists(a.Sub("later"))) << "left for the code under test to make";
    }
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

TEST(ScratchFolder, WriteMakesTheFoldersOnItsWayAndReplacesAFile) {
    const ScratchFolder folder("write");
    folder.Write("a/b.json", "first, longer");
    const fs::path file = folder.Write("a/b.json", "second");
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "second");
    EXPECT_EQ(file, folder.path() / "a" / "b.json");
}

} // namespace
