// Command-line options of the herogate program.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    int levels = 3;
    uint64_t seed = 1;
    std::string dataDir;   // prefs and analytics; empty = the user's data folder
    std::string assetsDir; // empty = the built-in assets folder
    double seconds = 30;   // headless run length when not playing levels
    int level = -1;
    std::string ads = "demo";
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

// Parses argv. Returns -1 to go on, or the exit code (0 after --help, 2 on a bad flag).
int ParseOptions(int argc, char** argv, Options& out);

} // namespace app
