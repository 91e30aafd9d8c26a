#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace app {

int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Herogate: defend the gate."};
    cli.add_flag("--headless", o.headless, "Run without a window");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let a bot play (headless, in a screenshot or in the window)");
    cli.add_option("--levels", o.levels, "Levels the bot plays")->check(CLI::PositiveNumber);
    cli.add_option("--seed", o.seed, "Random seed: the same seed gives the same run");
    cli.add_option("--data-dir", o.dataDir, "Folder for stored preferences and analytics");
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seconds", o.seconds, "Simulated seconds of a headless run")
        ->check(CLI::PositiveNumber);
    cli.add_option("--level", o.level, "Start at this level index")->check(CLI::NonNegativeNumber);
    cli.add_option("--ads", o.ads, "Advertisement connector")
        ->check(CLI::IsMember({"none", "demo"}));
    cli.add_option("--window", o.window, "Window size WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window");
    cli.add_option("--screenshot", o.screenshot, "Render one frame to this PNG file and exit");
    cli.add_option("--at", o.at, "Game seconds before the screenshot")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--show", o.show, "With --screenshot: open this window at the start")
        ->check(CLI::IsMember({"settings", "victory", "second-chance", "lost"}));
    cli.add_option("--safe-area", o.safeArea,
                   "Pixels kept free at the top and bottom, as a phone's notch and home bar "
                   "(TOP,BOTTOM)");
    cli.add_option("--quit-after", o.quitAfter, "Close the window after this many seconds")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--mute", o.mute, "Play in the window without sound");
    cli.add_option("--record", o.record, "Record the run's input to this replay file");
    cli.add_option("--replay", o.replay, "Play a replay file back (with --headless: no window)")
        ->excludes("--autoplay")
        ->excludes("--record");
    auto* validate = cli.add_option("--validate-assets", o.validateDir,
                                    "Check every asset, template and scene of a folder "
                                    "(default: the shipped assets) and exit")
                         ->expected(0, 1);
    try {
        cli.parse(argc, argv);
        o.validateAssets = validate->count() > 0;
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "herogate: %s\n\n%s", e.what(), cli.help().c_str());
        return 2;
    }
    return -1;
}

} // namespace app
