// Runs of the game, in this process and as the program: one seed gives one digest, a recording
// plays back to the same lines and digest, a bad replay file is refused without touching saved
// data, and the assets check reports broken files.
#include "app/AssetValidation.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayFile.h"
#include "engine/core/Entity.h"
#include "engine/input/InputSystem.h"
#include "tests/app/InProcessRun.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using app_test::InProcess;
using app_test::Outcome;

// Runs the built program through the shell and gives its exit code and output. Stderr is merged
// into the output so error messages can be matched. The arguments are not quoted, so a path with a
// space would be split. The code stays -1 when the pipe cannot be opened or the program is ended
// by a signal.
Outcome Program(const std::string& args) {
    Outcome r;
    FILE* p = popen((std::string(HEROGATE_BIN) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    // Reads to the end of the output before pclose; a program still writing would otherwise lose
    // its reader.
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    const int status = pclose(p);
    // The exit status has a meaning only after a normal exit, hence the check first.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Finds the first line made of "hash: " and exactly 16 lowercase hex digits, 6 + 16 = 22
// characters. Without one it returns a fixed text, so two outputs that both lack a digest would
// compare equal; a test has to rule that text out separately.
std::string HashLine(const std::string& out) {
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);)
        if (text.size() == 22 && text.rfind("hash: ", 0) == 0 &&
            text.find_first_not_of("0123456789abcdef", 6) == std::string::npos)
            return text;
    return "(no hash line)";
}

class GameRuns : public app_test::ProgramRunTest {
protected:
    GameRuns() : ProgramRunTest("replay-test") {}
    // The data folder is the caller's choice because progress is stored there: separate folders
    // give independent runs, and a shared one lets a run continue from the last.
    app::Options Bot(uint64_t seed, int levels, const fs::path& data) {
        return BotOptions(seed, levels, data);
    }
};

TEST_F(GameRuns, OneSeedGivesOneDigestAndAnotherSeedAnother) {
    // The same seed and level count in two folders. In one folder the second run would start from
    // the progress of the first.
    const Outcome a = InProcess(Bot(4, 2, Scratch("a")));
    const Outcome b = InProcess(Bot(4, 2, Scratch("b")));
    const Outcome c = InProcess(Bot(5, 2, Scratch("c")));
    ASSERT_EQ(a.code, 0) << a.out;
    // The whole output is compared, not just the digest, so nothing printed may depend on the
    // folder or the time.
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(HashLine(a.out), "(no hash line)") << a.out;
    // The digest is the last line, after the summary.
    EXPECT_THAT(a.out, testing::EndsWith(HashLine(a.out) + "\n"));
    EXPECT_THAT(a.out, HasSubstr("autoplay: 2 levels"));
    EXPECT_NE(HashLine(c.out), HashLine(a.out));
}

TEST_F(GameRuns, ARecordingPlaysBackToTheSameLinesAndDigest) {
    const fs::path file = Scratch("run.replay");
    app::Options rec = Bot(6, 2, Scratch("rec"));
    // Setting a record path is the only difference from the plain run with seed 6 below.
    rec.record = file.string();
    const Outcome recorded = InProcess(rec);
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    // Recording changes nothing about the run.
    EXPECT_EQ(recorded.out, InProcess(Bot(6, 2, Scratch("plain"))).out);

    // These options name neither seed nor level count, so both have to come from the file.
    app::Options play = ReplayOptions(file);
    // Scratch only names the folder. It must still be missing after the replay, even though it was
    // given as the data folder.
    const fs::path untouched = Scratch("untouched");
    play.dataDir = untouched.string();
    const Outcome replayed = InProcess(play);
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_FALSE(fs::exists(untouched)) << "a replay keeps its stored data in memory";

    // The same file through the program.
    const Outcome program = Program("--headless --replay " + file.string());
    EXPECT_EQ(program.code, 0) << program.out;
    // Program's output includes stderr, so this also shows that the replay printed nothing extra
    // there.
    EXPECT_EQ(program.out, recorded.out);
}

TEST_F(GameRuns, ARecordingStartsFromTheStoredProgressItFound) {
    // The first run stores a won level; the second starts from it, and so does its replay,
    // though the replay reads no store.
    const fs::path data = Scratch("progress");
    // Winning index 0 stores 1 as the current level, which is what the next run in this folder
    // reads.
    ASSERT_EQ(InProcess(Bot(7, 1, data)).code, 0);
    const fs::path file = Scratch("second.replay");
    app::Options rec = Bot(7, 1, data);
    rec.record = file.string();
    const Outcome second = InProcess(rec);
    // The first number counts the levels of this run from 1; the index is the place in the level
    // list, counted from 0.
    ASSERT_THAT(second.out, HasSubstr("level 1: index 1, "));
    const app::ReplayFile f = app::LoadReplayFile(file.string());
    // The recording carries the stored values the run began with, which is how a replay can start
    // at index 1 without that folder.
    EXPECT_THAT(f.prefs, testing::Contains(app::StoredPref{"CurrentLevelNumber", 1}));
    const app::Options play = ReplayOptions(file);
    EXPECT_EQ(InProcess(play).out, second.out);
}

TEST_F(GameRuns, AReplayThatGoesAnotherWayIsCaughtAtItsFirstCheck) {
    const fs::path file = Scratch("tampered.replay");
    app::Options rec = Bot(8, 1, Scratch("t"));
    rec.record = file.string();
    ASSERT_EQ(InProcess(rec).code, 0);
    app::ReplayFile f = app::LoadReplayFile(file.string());
    // With at least five inputs, halving removes two or more, so the replay really differs from
    // the recording.
    ASSERT_GT(f.inputs.size(), 4u);
    // The bot's first half of touches never happened: fewer heroes leave the gun.
    f.inputs.erase(f.inputs.begin(), f.inputs.begin() + static_cast<long>(f.inputs.size() / 2));
    // Saving writes a digest that matches the shortened list, so the file parses and the
    // difference can only show up while the game runs.
    app::SaveReplayFile(f, file.string());
    const Outcome r = Program("--headless --replay " + file.string());
    // A replay that diverges exits with 1; a file that is refused exits with 2.
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("went another way at frame"));
    EXPECT_THAT(r.out, HasSubstr(file.string()));
}

TEST_F(GameRuns, BadReplayFilesAreRefusedByNameBeforeAnythingRuns) {
    const fs::path dir = Scratch("bad");
    // Scratch does not make the folder, and opening a file for writing would not create it either.
    fs::create_directories(dir);
    const fs::path data = Scratch("bad-data");
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty.replay", "", "empty"},
        {"future.replay", "herogate-replay 9\nseed 1\n", "replay version 9"},
        {"cut.replay", "herogate-replay 1\nseed 1\nads no", "truncated"},
        {"picture.replay", "\x89PNG\r\n\x1a\n", "not a replay file"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the program opens the file.
        std::ofstream(file, std::ios::binary) << c.bytes;
        const Outcome r =
            Program("--headless --replay " + file.string() + " --data-dir " + data.string());
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.out;
        EXPECT_THAT(r.out, HasSubstr(file.string() + ": ")) << c.name;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.name;
    }
    // Looked at after all the cases: if any of them had got as far as storing data, the folder
    // would exist.
    EXPECT_FALSE(fs::exists(data));
    const Outcome missing = Program("--headless --replay " + (dir / "none.replay").string());
    EXPECT_EQ(missing.code, 2);
    EXPECT_THAT(missing.out, HasSubstr("none.replay: cannot be opened"));
    EXPECT_EQ(Program("--headless --autoplay --replay x.replay").code, 2);
}

TEST(InputRecording, OnlyEventsFromOutsideAFrameAreRecordedAndTheyInjectBack) {
    struct Recorded {
        uint64_t frame;
        engine::InputEventRecord event;
    };
    // Declared before the world whose recorder refers to it, so it outlives that recorder.
    std::vector<Recorded> got;
    testing_support::HeadlessWorld a;
    auto& input = a.world().System<engine::InputSystem>();
    // Each event is stamped with the frame count at the moment it is queued: 0 before the first
    // step and 1 before the second.
    input.SetRecorder([&](const engine::InputEventRecord& e) {
        got.push_back({a.world().time().frameCount, e});
    });
    // A component that queues input during the frame, as on-screen controls do.
    struct Echo : engine::Component {
        // Queued from inside the frame, so it must not be recorded. On playback the component runs
        // again and queues it itself, and a recorded copy would make it arrive twice.
        void OnUpdate() override { world().System<engine::InputSystem>().QueueKey("space", false); }
    };
    a.CreateEntity("Echo").AddComponent<Echo>();
    input.QueueTouch(1, engine::TouchPhase::Began, {10, 20});
    input.QueueKey("a", true);
    a.Step();
    input.QueuePointerDown({5, 6}, engine::PointerKind::Mouse, engine::MouseButton::Right);
    a.Step();
    // An empty function detaches the recorder, so the "b" key below is not caught although it is
    // queued outside a frame.
    input.SetRecorder({});
    input.QueueKey("b", true);
    // The touch, the "a" key and the right button. Echo ran in both steps, so recording its events
    // too would give five. The assertion stops the test here because the lines below index into
    // the list.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].frame, 0u);
    EXPECT_EQ(got[0].event.kind, engine::InputEventRecord::Kind::Touch);
    EXPECT_EQ(got[0].event.touchId, 1);
    EXPECT_EQ(got[1].event.control, "/Keyboard/a");
    EXPECT_EQ(got[2].frame, 1u);
    EXPECT_EQ(got[2].event.button, engine::MouseButton::Right);

    // A fresh world with no keys down, so the values read below can only come from the injected
    // events.
    testing_support::HeadlessWorld b;
    auto& again = b.world().System<engine::InputSystem>();
    // Everything goes in before a single step; the recorded frames are not used here, as placing
    // events in time is up to the caller.
    for (const Recorded& r : got)
        again.Inject(r.event);
    b.Step();
    EXPECT_EQ(again.FindControl("/Keyboard/a")->value().x, 1.0f);
    EXPECT_EQ(again.FindControl("/Mouse/rightButton")->value().x, 1.0f);
    // A control path that names no control must throw rather than be dropped, or a replay would
    // quietly lose input.
    engine::InputEventRecord stranger;
    stranger.control = "/Keyboard/noSuchKey";
    EXPECT_THROW(again.Inject(stranger), engine::ArgumentOutOfRangeError);
}

// Runs the check in this process and returns its report, with the result code passed out through
// the reference.
std::string Validate(const std::string& folder, int& code) {
    std::FILE* f = std::tmpfile();
    code = app::ValidateAssets(folder, f);
    // The position is at the end after writing, and a stream has to be repositioned before it
    // changes from writing to reading.
    std::rewind(f);
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), f))
        out.append(buf.data(), n);
    std::fclose(f);
    return out;
}

TEST_F(GameRuns, TheShippedAssetsAreCleanAndABrokenCopyIsReportedFileByFile) {
    // With no folder named, the program checks its own assets.
    const Outcome shipped = Program("--validate-assets");
    EXPECT_EQ(shipped.code, 0) << shipped.out;
    EXPECT_THAT(shipped.out, HasSubstr("no problems"));

    const fs::path copy = Scratch("assets");
    // The broken files go into a copy, so the real assets stay as they are.
    fs::copy(HEROGATE_ASSETS_DIR, copy, fs::copy_options::recursive);
    struct Break {
        std::string file, text, expected;
    };
    // One file is not JSON at all and is reported at its root; the other is valid JSON with an
    // unknown type, reported at that field.
    const Break breaks[] = {
        {"channels/Broken.json", "{ \"type\": ", "Broken.json: /: invalid JSON"},
        {"channels/Stranger.json", "{ \"type\": \"NoSuchAsset\" }",
         "Stranger.json: /type: unknown shared asset type \"NoSuchAsset\""},
    };
    for (const Break& b : breaks)
        std::ofstream(copy / b.file) << b.text;
    int code = -1;
    const std::string out = Validate(copy.string(), code);
    EXPECT_EQ(code, 1) << out;
    for (const Break& b : breaks)
        EXPECT_THAT(out, HasSubstr(b.expected)) << out;
    // The total shows that each broken file counts once and that the copied files add nothing.
    EXPECT_THAT(out, HasSubstr("2 problems"));

    const Outcome program = Program("--validate-assets " + copy.string());
    EXPECT_EQ(program.code, 1);
    EXPECT_THAT(program.out, HasSubstr("Stranger.json"));
    EXPECT_THAT(Program("--validate-assets /nonexistent-assets").out, HasSubstr("is not a folder"));
}

TEST_F(GameRuns, InputBindingsTheGameWouldLeaveOutAreProblems) {
    // An asset using every part of the action format that is read passes; one brought from a
    // project with a composite of its own is reported, though the game would load it.
    const fs::path folder = Scratch("input-assets");
    // The folder has to exist first, so that the copy lands inside it under its own name.
    fs::create_directories(folder);
    // The path is joined by placing two literals side by side, so the macro has to expand to a
    // string literal.
    fs::copy(HEROGATE_TEST_DATA_DIR "/../engine/input/data/EveryFeature.inputactions", folder);
    int code = -1;
    std::string out = Validate(folder.string(), code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_THAT(out, HasSubstr("no problems"));

    // The raw string needs the js delimiter because the text itself contains a parenthesis
    // followed by a quote, in "Chord(keys=2)", which would end a plain one.
    std::ofstream(folder / "Brought.inputactions") << R"js({ "maps": [ { "name": "M",
        "actions": [ { "name": "A", "type": "Button" } ],
        "bindings": [ { "path": "Chord(keys=2)", "action": "A", "isComposite": true },
                      { "name": "first", "path": "<Keyboard>/a", "isPartOfComposite": true },
                      { "path": "<Keyboard>/b", "action": "Gone" } ] } ] })js";
    out = Validate(folder.string(), code);
    EXPECT_EQ(code, 1) << out;
    // The composite is reported by the name in front of its parentheses, and the path gives the
    // binding's place in the list, counted from 0.
    EXPECT_THAT(out, HasSubstr("Brought.inputactions: /maps/0/bindings/0/path: composite "
                               "\"Chord\" is not known here"));
    EXPECT_THAT(out, HasSubstr("Brought.inputactions: /maps/0/bindings/2/action: no action "
                               "named \"Gone\" in map \"M\"; the binding is skipped"));
    // Bindings 0 and 2 make the two problems. Binding 1, the part of the unknown composite, is not
    // reported on its own, and the first asset is still accepted.
    EXPECT_THAT(out, HasSubstr("2 problems"));
}

} // namespace
