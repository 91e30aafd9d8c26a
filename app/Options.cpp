/*
 * Reads the command line into Options and words its refusals as a single line. Most flags with a
 * value are added together with a rule: the words for what they take and, for some, a check on the
 * text. The first text a check turns down is kept as the error line, and CLI11's other errors are
 * reworded to match. ParseOptions returns -1 when the program may go on, 2 after a refusal, and
 * CLI11's own exit code after help was asked for.
 */
#include "app/Options.h"

#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/AnalyticsKitSetting.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace app {

namespace {

// What a flag takes, in the words of its error line. `accepts` checks the text before CLI11
// converts it, so every text it passes converts; a flag without one takes any text.
struct ValueRule {
    // Completes both "it takes ..." and "needs a value: ...", so it has to read as a noun phrase.
    // Only the pointer is kept; the text must live until parsing is over.
    const char* allowed;
    // A plain function pointer, so a lambda used here cannot capture anything.
    bool (*accepts)(const std::string& text) = nullptr;
};

// The whole text must be the number: "12a" stops at the "a" and is refused, as are "" and " 5". A
// value too large for Int fails inside from_chars, so 2147483648 is refused for an int, and a
// minus sign is refused for an unsigned type.
template <class Int>
bool WholeNumber(const std::string& text, Int minimum) {
    Int v{};
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    return r.ec == std::errc() && r.ptr == end && v >= minimum;
}

// A finite number; from_chars takes no sign, so "+1" is refused as CLI11 would not.
bool Number(const std::string& text, double& v) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // from_chars reads "inf" and "nan" as numbers, so the finite test is what turns them away.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

const ValueRule kPositiveWhole{"a whole number from 1 to 2147483647",
                               [](const std::string& t) { return WholeNumber<int>(t, 1); }};
const ValueRule kLevelIndex{"a level index, a whole number from 0 to 2147483647",
                            [](const std::string& t) { return WholeNumber<int>(t, 0); }};
const ValueRule kSeed{"a whole number from 0 to 18446744073709551615",
                      [](const std::string& t) { return WholeNumber<uint64_t>(t, 0); }};
const ValueRule kPositiveSeconds{"a number of seconds above 0", [](const std::string& t) {
                                     double v = 0;
                                     return Number(t, v) && v > 0;
                                 }};
// Unlike the rule above, 0 passes: a screenshot may be asked for at the very start.
const ValueRule kSecondsFromZero{"a number of seconds, 0 or more", [](const std::string& t) {
                                     double v = 0;
                                     return Number(t, v) && v >= 0;
                                 }};
const ValueRule kWindowSize{"a size WIDTHxHEIGHT such as 540x960, each from 64 to 16384",
                            [](const std::string& t) {
                                // The numbers are dropped; only whether the text parses matters to
                                // the rule.
                                int w = 0, h = 0;
                                return ParseWindowSize(t, w, h);
                            }};
const ValueRule kExistingFolder{"a folder that exists", [](const std::string& t) {
                                    // With an error code, a path that cannot be looked up is a
                                    // plain no instead of an exception. A file of that name is
                                    // refused too.
                                    std::error_code ec;
                                    return std::filesystem::is_directory(t, ec);
                                }};
const ValueRule kWindowName{"one of: settings, victory, second-chance, lost, privacy",
                            [](const std::string& t) {
                                return t == "settings" || t == "victory" || t == "second-chance" ||
                                       t == "lost" || t == "privacy";
                            }};
const ValueRule kSafeArea{"two pixel counts TOP,BOTTOM such as 120,60", [](const std::string& t) {
                              // Splits at the first comma, so "1,2,3" fails on its second part
                              // "2,3", and ",60" fails on its empty first part. "0,0" passes.
                              const auto comma = t.find(',');
                              return comma != std::string::npos &&
                                     WholeNumber<int>(t.substr(0, comma), 0) &&
                                     WholeNumber<int>(t.substr(comma + 1), 0);
                          }};
// Has no check, so the folder need not exist when the flags are read.
const ValueRule kFolder{"a folder"};
const ValueRule kFile{"a file name"};

// CLI11's own errors, as one line: the flag and what it takes where the error names a flag.
std::string OneLine(const CLI::ParseError& e,
                    const std::vector<std::pair<std::string, const char*>>& flags) {
    std::string what = e.what();
    if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
    // The leftover text follows the first ": " in CLI11's message. One that begins with a dash is
    // called a flag: "--speed" gives "unknown flag --speed", "fast" gives "unexpected argument
    // fast".
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        auto colon = what.find(": ");
        std::string extra = colon == std::string::npos ? what : what.substr(colon + 2);
        return (extra.rfind('-', 0) == 0 ? "unknown flag " : "unexpected argument ") + extra;
    }
    // A switch given a value: "Could not convert: --headless = maybe".
    if (dynamic_cast<const CLI::ConversionError*>(&e)) {
        // In that example the colon is at 17 and " = " at 29, so the name is the 29 - 17 - 2 = 10
        // characters from 19, "--headless", and the value starts at 32, "maybe". A message of
        // another shape falls through to the end and is given as it is.
        const auto colon = what.find(": "), eq = what.find(" = ");
        if (colon != std::string::npos && eq != std::string::npos && eq > colon)
            return "bad value \"" + what.substr(eq + 3) + "\" for " +
                   what.substr(colon + 2, eq - colon - 2) + ": it is a switch and takes none";
    }
    // The colon is part of the match, so an error about "--levels" is not taken for one about
    // "--level".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        for (const auto& [name, allowed] : flags)
            if (what.rfind(name + ":", 0) == 0) return name + " needs a value: " + allowed;
    return what;
}

// "none, demo": the ad connectors compiled in.
std::string BuiltAdConnectorNames() {
    std::string names;
    for (engine::sdk::AdConnectorKind kind : engine::sdk::BuiltAdConnectors())
        names += (names.empty() ? "" : ", ") + std::string(engine::sdk::AdConnectorKindName(kind));
    return names;
}

void Refuse(const std::string& line) {
    std::fprintf(stderr, "herogate: %s\nrun with --help\n", line.c_str());
}

} // namespace

// Writes width and height only on success, so a caller's values survive a refusal. For "540x960"
// the split is at 3: the width must fill characters 0 to 2 and the height 4 to 6, which refuses
// "540x", "540 x960" and "540x960p". Both limits count as allowed, so 64x64 passes and 63x64 does
// not.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* begin = text.data();
    auto a = std::from_chars(begin, begin + x, w);
    auto b = std::from_chars(begin + x + 1, begin + text.size(), h);
    if (a.ec != std::errc() || a.ptr != begin + x || b.ec != std::errc() ||
        b.ptr != begin + text.size())
        return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Herogate: defend the gate."};
    std::vector<std::pair<std::string, const char*>> flags;
    // The first value a rule refused, worded in full: CLI11 only says that a check failed.
    std::string refused;
    // Adds one flag and notes its words for OneLine. The check runs later, inside cli.parse, and
    // holds `rule` by reference, so a rule must outlive this call: those above are namespace
    // constants and the one for --ads is static.
    auto valued = [&](const char* name, auto& field, const std::string& help,
                      const ValueRule& rule) -> CLI::Option* {
        flags.emplace_back(name, rule.allowed);
        auto* opt = cli.add_option(name, field, help);
        if (rule.accepts)
            opt->check(CLI::Validator(
                [&refused, name, &rule](std::string& text) -> std::string {
                    // To CLI11 an empty answer means accepted, and any other text fails the parse.
                    if (rule.accepts(text)) return {};
                    if (refused.empty())
                        refused = std::string("bad value \"") + text + "\" for " + name +
                                  ": it takes " + rule.allowed;
                    return rule.allowed;
                },
                "", ""));
        // Handed back so that a caller can add more conditions, as --replay does below.
        return opt;
    };

    cli.footer("Kits in this build: ad connectors " + BuiltAdConnectorNames() + "; analytics kit " +
               std::string(engine::sdk::BuiltAnalyticsKit()) + ".");
    cli.add_flag("--headless", o.headless, "Run without a window");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let a bot play (headless, in a screenshot or in the window)");
    cli.add_flag("--verbose", o.verbose,
                 "Show the info lines of the game's services (ads, analytics, restarts)");
    valued("--levels", o.levels, "Levels the bot plays", kPositiveWhole);
    valued("--seed", o.seed, "Random seed: the same seed gives the same run", kSeed);
    valued("--data-dir", o.dataDir, "Folder for stored preferences and analytics", kFolder);
    valued("--assets", o.assetsDir, "Folder of the game's assets", kExistingFolder);
    valued("--seconds", o.seconds, "Simulated seconds of a headless run", kPositiveSeconds);
    valued("--level", o.level, "Start at this level index", kLevelIndex);
    // Only the connectors this build has.
    static const std::string adNames = BuiltAdConnectorNames();
    // Static because the rule keeps a pointer into this string, and the check keeps a reference to
    // the rule.
    static const std::string adsAllowed = "one of: " + adNames;
    static const ValueRule ads{adsAllowed.c_str(), [](const std::string& t) {
                                   auto kind = engine::sdk::ParseAdConnectorKind(t);
                                   // The text must equal the connector's own name, so any other
                                   // spelling the parser might take is refused.
                                   return kind && engine::sdk::IsBuilt(*kind) &&
                                          t == engine::sdk::AdConnectorKindName(*kind);
                               }};
    // The default is read from `o` before parsing, so help shows what the caller put there.
    valued("--ads", o.ads, "Advertisement connector (" + adNames + "; default " + o.ads + ")", ads);
    valued("--window", o.window, "Window size WxH", kWindowSize);
    cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window");
    valued("--screenshot", o.screenshot, "Render one frame to this PNG file and exit", kFile);
    valued("--at", o.at, "Game seconds before the screenshot", kSecondsFromZero);
    valued("--show", o.show, "With --screenshot: open this window at the start", kWindowName);
    valued("--safe-area", o.safeArea,
           "Pixels kept free at the top and bottom, as a phone's notch and home bar (TOP,BOTTOM)",
           kSafeArea);
    valued("--quit-after", o.quitAfter, "Close the window after this many seconds",
           kSecondsFromZero);
    cli.add_flag("--mute", o.mute, "Play in the window without sound");
    valued("--record", o.record, "Record the run's input to this replay file", kFile);
    // CLI11 looks excluded flags up by name when excludes is called, so --autoplay and --record
    // have to be added before this.
    valued("--replay", o.replay, "Play a replay file back (needs --headless)", kFile)
        ->excludes("--autoplay")
        ->excludes("--record");
    auto* validate = cli.add_option("--validate-assets", o.validateDir,
                                    "Check every asset, template and scene of a folder "
                                    "(default: the shipped assets) and exit")
                         ->expected(0, 1);
    try {
        cli.parse(argc, argv);
        // The folder may be left out, so the count, not the text, tells whether the flag was
        // given.
        o.validateAssets = validate->count() > 0;
    } catch (const CLI::CallForHelp& e) {
        // Help is a kind of ParseError in CLI11, so its handler has to come first; otherwise
        // --help would be reported as a refusal.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // A rule's refusal also arrives here as a CLI11 error, so the kept line goes first and
        // OneLine serves the errors no rule raised.
        Refuse(!refused.empty() ? refused : OneLine(e, flags));
        return 2;
    }
    // A replay runs on the headless clock, frame for frame as recorded.
    if (!o.replay.empty() && !o.headless && !o.validateAssets) {
        Refuse("--replay plays without a window: add --headless");
        return 2;
    }
    // Not an exit code: help and refusals have returned above.
    return -1;
}

} // namespace app
