// Command-line options of the herogate program.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool verbose = false; // info lines on the console too
    int levels = 3;
    uint64_t seed = 1;
    std::string dataDir;   // prefs and analytics; empty = the user's data folder
    std::string assetsDir; // empty = the built-in assets folder
    double seconds = 30;   // headless run length when not playing levels
    int level = -1;
    // The demo connector where the build has it.
    std::string ads = HEROGATE_HAS_DEMO_ADS ? "demo" : "none";
    std::string window = "540x960";
    bool fullscreen = false;
    std::string screenshot;
    double at = 5;
    std::string show; // the window a screenshot opens first ("settings", "victory", ...)
    // Safe insets to try a phone's notch and home bar in the window: "TOP,BOTTOM" pixels.
    std::string safeArea;
    // The window closes itself after this many real seconds (0: when the player closes it).
    double quitAfter = 0;
    // The window plays without opening an audio device.
    bool mute = false;
    std::string record; // write the run's inputs to this replay file
    std::string replay; // play this replay file back
    bool validateAssets = false;
    std::string validateDir; // the folder --validate-assets checks; empty = the shipped one
};

// Parses argv. Returns -1 to go on, or the exit code: 0 after --help, 2 on a bad flag, after
// one line on stderr naming the flag, the value and what it takes, then "run with --help".
int ParseOptions(int argc, char** argv, Options& out);

// "540x960" → 540, 960. False for anything else (or sizes outside 64..16384).
bool ParseWindowSize(const std::string& text, int& width, int& height);

} // namespace app
