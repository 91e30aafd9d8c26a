// The program's sound from the outside: a window run on SDL's `disk` audio driver writes the
// level's sound to a file, and the sound cues leave a headless run exactly as it was.
#include "tests/app/InProcessRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SoundProgram : public app_test::ProgramRunTest {
protected:
    SoundProgram() : ProgramRunTest("herogate-sound-") {}

    // Runs the window for `seconds` with the bot playing, on the offscreen video driver.
    int RunWindow(const fs::path& data, const fs::path& audioFile, double seconds,
                  const std::string& extra = "") {
        // Under the sanitizers the GL driver's own few bytes kept at exit (240, with or without
        // sound, as a screenshot run shows too) would fail the run: leak checks are off for it.
        const std::string command =
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
            audioFile.string() + "' '" HEROGATE_BIN "' --autoplay --level 1 --ads none" +
            " --window 270x480 --quit-after " + std::to_string(seconds) + " --data-dir '" +
            data.string() + "' " + extra + " > '" + (data / "out.txt").string() + "' 2>&1";
        return std::system(command.c_str());
    }
    static std::vector<int16_t> Samples(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
};

TEST_F(SoundProgram, AWindowRunOnTheDiskDriverWritesTheLevelsSound) {
    const fs::path data = Scratch("window");
    fs::create_directories(data);
    const fs::path file = data / "sound.raw";
    ASSERT_EQ(RunWindow(data, file, 6), 0) << std::ifstream(data / "out.txt").rdbuf();
    const std::vector<int16_t> s = Samples(file);
    constexpr size_t kRate = 44100;
    ASSERT_GE(s.size(), 4 * kRate) << "less than four seconds written";
    // The half seconds after the first hold sound (most of them: a frame slower than the
    // device's queue, on a busy machine, leaves a gap), and the shots and hits rise above the
    // music somewhere.
    int windows = 0, quiet = 0, peak = 0;
    for (size_t from = kRate; from + kRate / 2 <= s.size(); from += kRate / 2) {
        double sum = 0;
        for (size_t i = from; i < from + kRate / 2; ++i) {
            sum += double(s[i]) * s[i];
            peak = std::max(peak, std::abs(int(s[i])));
        }
        ++windows;
        if (std::sqrt(sum / (kRate / 2)) < 100) ++quiet;
    }
    EXPECT_LE(quiet * 4, windows) << quiet << " of " << windows << " half seconds were silent";
    EXPECT_GT(peak, 8000);
}

TEST_F(SoundProgram, AMutedWindowOpensNoAudioDevice) {
    const fs::path data = Scratch("muted");
    fs::create_directories(data);
    const fs::path file = data / "sound.raw";
    ASSERT_EQ(RunWindow(data, file, 1, "--mute"), 0) << std::ifstream(data / "out.txt").rdbuf();
    EXPECT_FALSE(fs::exists(file));
}

// The same run with the game scene's sound cues taken out: every line, the state hash
// included, comes out the same.
TEST_F(SoundProgram, SoundLeavesAHeadlessRunAsItWas) {
    const fs::path assets = Scratch("assets");
    fs::copy(HEROGATE_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path scene = assets / "scenes" / "Game.json";
    nlohmann::json game = nlohmann::json::parse(std::ifstream(scene));
    int removed = 0;
    for (auto& e : game["entities"]) {
        auto& components = e["components"];
        for (auto it = components.begin(); it != components.end();)
            if ((*it)["type"] == "SoundCues") {
                it = components.erase(it);
                ++removed;
            } else {
                ++it;
            }
    }
    ASSERT_EQ(removed, 1);
    std::ofstream(scene) << game.dump(2);

    app::Options with = BotOptions(3, 3, Scratch("with"));
    app::Options without = BotOptions(3, 3, Scratch("without"));
    without.assetsDir = assets.string();
    const app_test::Outcome a = app_test::InProcess(with);
    const app_test::Outcome b = app_test::InProcess(without);
    ASSERT_EQ(a.code, 0) << a.out;
    EXPECT_NE(a.out.find("hash: "), std::string::npos);
    EXPECT_EQ(a.out, b.out);
}

} // namespace
