// A game session driven a frame at a time by its host, as a window, a browser's animation frame
// or a phone's display link drives it: the same lines and digests as the program's runners, a
// host's own frame times recorded and replayed, the host's parts installed before the boot
// scene, and a window's run that has no end of its own.
#include "app/GameSession.h"
#include "app/AutoplayRunner.h"
#include "app/ReplayFile.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "tests/app/InProcessRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

using app_test::InProcess;
using app_test::Outcome;

// What a driven session leaves for comparison: the exit code from Stop, the text it printed, and
// the number of frames counted before it ended. frames stays 0 when Start fails.
struct Driven {
    int code = -1;
    std::string out;
    uint64_t frames = 0;
};

// Start, a frame for as long as the session wants one (each of `delta(frame)` seconds), Stop.
// A second Stop and frames after the end must change nothing.
Driven Drive(const app::Options& options, const std::string& data,
             const std::function<float(uint64_t)>& delta = {}) {
    Driven d;
    std::FILE* out = std::tmpfile();
    // The session prints into a temporary file, which is read only after Stop so that the closing
    // lines are included.
    app::GameSession session(options, data, out);
    if (session.Start()) {
        const auto& time = session.world().time();
        // delta receives the count of frames already run, so the first frame asks for index 0.
        while (session.Frame(delta ? delta(time.frameCount) : app::kHeadlessFrame))
            continue;
        d.frames = time.frameCount;
        EXPECT_FALSE(session.Frame(app::kHeadlessFrame));
        EXPECT_EQ(time.frameCount, d.frames) << "a frame ran after the end";
    }
    // Called after a failed Start as well, since Stop is where the exit code comes from in either
    // case.
    d.code = session.Stop();
    EXPECT_EQ(session.Stop(), d.code);
    d.out = app_test::ReadAndClose(out);
    return d;
}

// Cuts out the last digest in the output: 22 characters are the 6 of "hash: " and 16 of digest.
// Two outputs without a digest would both give the substitute text and compare equal, so a test
// relying on equality should also know that a digest is there.
std::string HashLine(const std::string& out) {
    const size_t at = out.rfind("hash: ");
    return at == std::string::npos ? "(no hash line)" : out.substr(at, 22);
}

// The base fixture supplies the scratch paths and the ready-made bot and replay options used
// throughout.
class Sessions : public app_test::ProgramRunTest {
protected:
    Sessions() : ProgramRunTest("session-test") {}
};

// The same seed, 4, and the same two levels are played once by the program's runner and once frame
// by frame. Each run gets its own data folder, so preferences saved by the first cannot change the
// second.
TEST_F(Sessions, FrameByFrameTheBotPlaysTheHeadlessRunnersLinesAndDigest) {
    const Outcome runner = InProcess(BotOptions(4, 2, Scratch("runner")));
    const Driven driven = Drive(BotOptions(4, 2, Scratch("driven")), Scratch("driven").string());
    ASSERT_EQ(runner.code, 0) << runner.out;
    EXPECT_EQ(driven.code, 0) << driven.out;
    EXPECT_EQ(driven.out, runner.out);
    EXPECT_THAT(driven.out, HasSubstr("autoplay: 2 levels"));
    // Shows that the equal outputs above really contain a digest and do not agree merely by both
    // lacking one.
    EXPECT_NE(HashLine(driven.out), "(no hash line)");
}

TEST_F(Sessions, ATimedRunAndAReplayEndWhereTheirRunnersDo) {
    app::Options timed;
    timed.headless = true;
    timed.seconds = 5;
    timed.dataDir = Scratch("timed-runner").string();
    const Outcome runner = InProcess(timed);
    timed.dataDir = Scratch("timed-driven").string();
    const Driven driven = Drive(timed, timed.dataDir);
    ASSERT_EQ(runner.code, 0) << runner.out;
    EXPECT_EQ(driven.code, 0);
    // Five simulated seconds at 60 frames a second make 300 frames.
    EXPECT_EQ(driven.frames, 300u);
    EXPECT_THAT(driven.out, StartsWith("headless: 300 frames, 5.0 simulated s"));
    EXPECT_EQ(HashLine(driven.out), HashLine(runner.out));

    // The second half records a bot run with the program's runner and plays the file back through
    // a driven session, which must print the same text and stop at the frame count stored in the
    // file.
    const fs::path file = Scratch("bot.replay");
    app::Options rec = BotOptions(9, 1, Scratch("rec"));
    rec.record = file.string();
    const Outcome recorded = InProcess(rec);
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    const app::Options play = ReplayOptions(file);
    const Driven replayed = Drive(play, "");
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(replayed.frames, app::LoadReplayFile(file.string()).frames);
}

// Drives a bot run with five frame times in rotation, then replays the recording through the
// program's runner, which has to take its frame times from the file to reach the same digest.
TEST_F(Sessions, AHostsOwnFrameTimesAreRecordedAndPlayBackExactly) {
    // A display link's uneven frames: the run records every delta that is not the usual one.
    const std::vector<float> deltas = {1.0f / 60, 1.0f / 30, 1.0f / 144, 1.0f / 50, 1.0f / 90};
    const fs::path file = Scratch("uneven.replay");
    app::Options rec = BotOptions(11, 1, Scratch("uneven"));
    rec.record = file.string();
    // The frame index picks the time, so frames 0, 5, 10 and so on get the usual 1/60 and the
    // others get an uneven one.
    const Driven recorded =
        Drive(rec, rec.dataDir, [&](uint64_t frame) { return deltas[frame % deltas.size()]; });
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    ASSERT_THAT(recorded.out, HasSubstr("autoplay: 1 levels"));
    const app::ReplayFile f = app::LoadReplayFile(file.string());
    EXPECT_EQ(f.frames, recorded.frames);
    // Subtracts the usual frames, one in five rounded up. With 12 frames, (12 + 4) / 5 = 3 are
    // usual, namely 0, 5 and 10, and 9 deltas are expected in the file.
    EXPECT_EQ(f.deltas.size(),
              recorded.frames - (recorded.frames + deltas.size() - 1) / deltas.size());

    const app::Options play = ReplayOptions(file);
    const Outcome replayed = InProcess(play);
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(replayed.out, recorded.out);
    // Played at the usual rate instead, the same seed goes another way.
    EXPECT_NE(HashLine(InProcess(BotOptions(11, 1, Scratch("even"))).out), HashLine(recorded.out));
}

// A frame counter the host installs, as a renderer or a sound device would be.
struct HostPart : engine::WorldSystem {
    // Counts ends of frame, which shows that the world really runs a system the host has added.
    int frames = 0;
    void OnEndOfFrame() override { ++frames; }
};

TEST_F(Sessions, TheHostsPartsGoInAfterTheAssetsAndBeforeTheBootScene) {
    app::Options o = BotOptions(2, 1, Scratch("host"));
    o.headless = false; // as in a window
    app::GameSession session(o, "");
    // The start values differ from the expected ones, so a setup callback that is never called
    // fails the checks.
    int calls = 0, scenesAtSetup = 0, sceneIndexAtSetup = 0;
    HostPart* part = nullptr;
    // The callback notes the state of the world at the moment of setup. Its return value decides
    // whether the start goes on; the next test has a host that returns false.
    ASSERT_TRUE(session.Start([&](engine::World& world) {
        ++calls;
        scenesAtSetup = world.assets().sceneCount();
        sceneIndexAtSetup = world.activeScene().buildIndex();
        part = &world.AddSystem<HostPart>();
        return true;
    }));
    EXPECT_EQ(calls, 1);
    // Scenes are already known although none is active yet, which places the callback between
    // asset loading and the boot scene.
    EXPECT_GT(scenesAtSetup, 0);
    EXPECT_EQ(sceneIndexAtSetup, -1) << "a scene was up before the host's parts";
    EXPECT_EQ(session.world().activeScene().buildIndex(), 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(session.Frame(app::kHeadlessFrame));
    // Exactly one count for each Frame call, so Start itself must not have run a frame to its end.
    EXPECT_EQ(part->frames, 5);
    EXPECT_FALSE(fs::exists(o.dataDir)) << "an in-memory session wrote a data folder";
}

TEST_F(Sessions, ASessionThatCannotStartRunsNoFrameAndGivesTheExitCode) {
    // One way to fail a start: change spoils the options, host is the setup callback, and code and
    // message are what the caller should get back.
    struct Case {
        const char* name;
        std::function<void(app::Options&)> change;
        app::GameSession::HostSetup host;
        int code;
        const char* message;
    };
    // The folder exists but stays empty, so it serves both as an assets folder without scenes and
    // as a place where no replay file can be found.
    const fs::path empty = Scratch("no-assets");
    fs::create_directories(empty);
    // Missing scenes and a refusing host end with 1, an unreadable replay with 2, the code the
    // command line also gives for bad flags.
    const Case cases[] = {
        {"no scenes",
         [&](app::Options& o) { o.assetsDir = empty.string(); },
         {},
         1,
         "holds no scenes to play"},
        {"host refuses", [](app::Options&) {}, [](engine::World&) { return false; }, 1, ""},
        {"missing replay",
         [&](app::Options& o) {
             // Autoplay comes with the bot options and cannot be combined with a replay, so it is
             // turned off to let the missing file be the cause of the failure.
             o.autoplay = false;
             o.replay = (empty / "none.replay").string();
         },
         {},
         2,
         "none.replay: cannot be opened"},
    };
    for (const Case& c : cases) {
        app::Options o = BotOptions(1, 1, Scratch(std::string("fail-") + c.name));
        c.change(o);
        std::FILE* out = std::tmpfile();
        app::GameSession session(o, o.replay.empty() ? o.dataDir : "", out);
        // Only Start is captured, so the reason must be reported at that point and not later by
        // Frame or Stop.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(session.Start(c.host)) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(session.running()) << c.name;
        EXPECT_FALSE(session.Frame(app::kHeadlessFrame)) << c.name;
        // Stop has to hand back the failure code even though the session never ran.
        EXPECT_EQ(session.Stop(), c.code) << c.name;
        EXPECT_THAT(said, HasSubstr(c.message)) << c.name;
        // The reason belongs on the error stream; the session's own output stays empty.
        EXPECT_EQ(app_test::ReadAndClose(out), "") << c.name;
    }
}

// A headless run first measures how many frames seed 5 needs for one level; the window session is
// then driven well past that point.
TEST_F(Sessions, InAWindowTheBotPlaysOnPastTheLevelsAHeadlessRunEndsAfter) {
    const Driven headless = Drive(BotOptions(5, 1, Scratch("ends")), Scratch("ends").string());
    ASSERT_EQ(headless.code, 0) << headless.out;
    app::Options o = BotOptions(5, 1, Scratch("window"));
    o.headless = false;
    std::FILE* out = std::tmpfile();
    app::GameSession session(o, o.dataDir, out);
    ASSERT_TRUE(session.Start());
    // The 600 extra frames are ten more simulated seconds, and each of them must still be wanted
    // by the session.
    for (uint64_t i = 0; i < headless.frames + 600; ++i)
        ASSERT_TRUE(session.Frame(app::kHeadlessFrame)) << "frame " << i;
    EXPECT_TRUE(session.running());
    // The host ends a window's run, and stopping in the middle of play counts as success.
    EXPECT_EQ(session.Stop(), 0);
    EXPECT_EQ(app_test::ReadAndClose(out), "") << "a window's run prints no level lines";
}

} // namespace
