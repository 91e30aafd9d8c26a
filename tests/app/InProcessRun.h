// Runs the headless program in this process and catches what it prints.
#pragma once

#include "app/HeadlessRunner.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace app_test {

struct Outcome {
    int code = -1;
    std::string out;
};

// Everything written to `f` so far; closes it.
inline std::string ReadAndClose(std::FILE* f) {
    std::string out;
    std::rewind(f);
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), f))
        out.append(buf.data(), n);
    std::fclose(f);
    return out;
}

inline Outcome InProcess(const app::Options& options) {
    Outcome r;
    std::FILE* f = std::tmpfile();
    r.code = app::RunHeadless(options, f);
    r.out = ReadAndClose(f);
    return r;
}

// Scratch folders named for the test program and removed after each test, and the bot's options.
class ProgramRunTest : public ::testing::Test {
protected:
    explicit ProgramRunTest(const std::string& what) : scratch_(what) {}

    // `name` in this test's scratch folder, not made yet.
    std::filesystem::path Scratch(const std::string& name) { return scratch_.Sub(name); }
    static app::Options BotOptions(uint64_t seed, int levels, const std::filesystem::path& data) {
        app::Options o;
        o.headless = o.autoplay = true;
        o.levels = levels;
        o.seed = seed;
        o.ads = "none";
        o.dataDir = data.string();
        return o;
    }
    // Plays `file` back, headless.
    static app::Options ReplayOptions(const std::filesystem::path& file) {
        app::Options o;
        o.headless = true;
        o.replay = file.string();
        return o;
    }

private:
    testing_support::ScratchFolder scratch_;
};

} // namespace app_test
