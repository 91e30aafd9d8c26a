// The herogate program as a user meets it: flags, exit codes, and where its data goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int exitCode;
    std::string output;
};

Outcome Herogate(const std::string& args) {
    std::string cmd = std::string(HEROGATE_BIN) + " " + args + " 2>&1";
    Outcome r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string TempFolder(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("herogate-app-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

} // namespace

TEST(CommandLine, BadFlagsPrintUsageAndExitWithTwo) {
    for (const char* args : {"--bogus", "--levels 0", "--ads sometimes", "--seed"}) {
        Outcome r = Herogate(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_THAT(r.output, testing::HasSubstr("--headless")) << args; // the usage text
    }
}

TEST(CommandLine, HelpExitsCleanly) {
    Outcome r = Herogate("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.output, testing::HasSubstr("--data-dir"));
}

TEST(CommandLine, HeadlessRunKeepsItsDataInTheGivenFolder) {
    std::string data = TempFolder("data");
    Outcome r = Herogate("--headless --seconds 2 --ads none --data-dir " + data);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "prefs.sqlite")) << r.output;
    std::filesystem::remove_all(data);
}

TEST(CommandLine, ABrokenAssetsFolderIsNamedAndNothingCrashes) {
    std::string assets = TempFolder("assets");
    std::filesystem::create_directories(assets);
    FILE* f = std::fopen((assets + "/Broken.json").c_str(), "w");
    std::fputs("{ \"name\": ", f);
    std::fclose(f);
    Outcome r =
        Herogate("--headless --seconds 1 --assets " + assets + " --data-dir " + TempFolder("d2"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.output, testing::HasSubstr("Broken.json"));
    EXPECT_THAT(r.output, testing::HasSubstr("invalid JSON"));
    std::filesystem::remove_all(assets);
}
