// The replay file: what is written comes back exact, and anything else gives one clear error
// naming the file.
#include "app/ReplayFile.h"
#include "engine/input/InputSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using app::Parse;
using app::ReplayFile;
using app::ReplayFileError;
using app::Serialize;
using engine::InputEventRecord;
using testing::HasSubstr;

// One of each record the format holds: int, float and string prefs, every pointer kind, a control
// value, deltas and checks. The other tests edit this sample's text by searching for literals such
// as "ads demo" or "input 499", so changing a value here means changing those literals as well.
ReplayFile Sample() {
    ReplayFile f;
    // The largest 64-bit value, so a parser that went through a signed or narrower type could not
    // bring it back.
    f.seed = 18446744073709551615ull;
    f.ads = "demo";
    f.autoplayLevels = 3;
    f.screenWidth = 540;
    f.screenHeight = 960;
    f.screenDpi = 96.5f;
    f.frames = 500;
    // The keys hold a space, a percent sign and a tab, all of which would break a line of
    // space-separated fields if written raw.
    f.prefs = {{"Level", 4},
               {"DataValue MoneyDataKey", -25},
               {"odd%key\twith bytes", 0.1f},
               {"Tutorial", std::string("Tutorial")},
               {"Analytics_LevelPreviousNumber", std::string()}};
    InputEventRecord touch;
    touch.kind = InputEventRecord::Kind::Touch;
    touch.pointer = engine::PointerKind::Touch;
    touch.phase = engine::TouchPhase::Moved;
    touch.touchId = 2;
    touch.value = {270.25f, 336.0f, 0, 0};
    InputEventRecord down;
    down.kind = InputEventRecord::Kind::PointerDown;
    down.pointer = engine::PointerKind::Mouse;
    down.button = engine::MouseButton::Right;
    down.value = {-1.5f, 1e-7f, 0, 0};
    // Copies keep the position of the press, so move and up carry -1.5 and 1e-7 as well.
    InputEventRecord move = down;
    move.kind = InputEventRecord::Kind::PointerMove;
    move.pointer = engine::PointerKind::Pen;
    move.button = engine::MouseButton::Left;
    InputEventRecord up = down;
    up.kind = InputEventRecord::Kind::PointerUp;
    up.button = engine::MouseButton::Middle;
    InputEventRecord key;
    key.kind = InputEventRecord::Kind::Value;
    key.control = "/Gamepad 1/left Stick";
    key.value = {0.5f, -0.25f, 3, -0.0f};
    // Two inputs share frame 0 and two share frame 7, and 499 is the last frame of a 500-frame
    // run. The ordering and range cases below start from these numbers.
    f.inputs = {{0, touch}, {0, down}, {7, move}, {7, up}, {499, key}};
    f.deltas = {{3, 0.033f}, {4, 0.0f}};
    f.checks = {{60, 0x0123456789abcdefull}, {120, 0xffffffffffffffffull}};
    f.finalHash = 42;
    return f;
}

// Worked out here rather than asked of the app, so the tests can seal a text they have altered.
// The loop takes unsigned char because a negative char would be sign-extended and flip the upper
// bits of the hash.
uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// A file whose end line matches `body`, so the parser reaches what the body holds.
std::string Sealed(const std::string& body) {
    // The line takes 21 characters, "end " plus 16 digits plus the newline, and a terminating
    // zero, so 32 is enough.
    char end[32];
    std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(Fnv1a(body)));
    return body + end;
}

// The sample's text without its end line, with `from` replaced by `to`.
std::string Edited(const std::string& from, const std::string& to) {
    std::string text = Serialize(Sample());
    // The last "end " in the text is the end line itself. It has to go, because its digest belongs
    // to the unedited body.
    text.erase(text.rfind("end "));
    const size_t at = text.find(from);
    // Only the first match is replaced. A miss fails the test here but does not stop it, and the
    // sample is then sealed unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return Sealed(text);
}

// Gives the error text, or "(parsed)" when the bytes are accepted, so one table can hold both
// outcomes. An exception of another type is not caught and fails the test.
std::string ErrorOf(const std::string& bytes) {
    try {
        Parse(bytes, "run.replay");
    } catch (const ReplayFileError& e) {
        return e.what();
    }
    return "(parsed)";
}

TEST(ReplayFile, WhatIsWrittenComesBackExact) {
    const ReplayFile f = Sample();
    const std::string text = Serialize(f);
    const ReplayFile back = Parse(text, "run.replay");
    EXPECT_EQ(back, f);
    // Writing the parsed file again must give the same text, so each value has one spelling.
    EXPECT_EQ(Serialize(back), text);
    // -0 and tiny values keep their bits.
    EXPECT_TRUE(std::signbit(back.inputs[4].event.value.w));
    EXPECT_EQ(back.inputs[1].event.value.y, 1e-7f);
    // An empty string is written as a lone percent sign, so the line keeps its number of fields.
    EXPECT_THAT(text, HasSubstr("pref string Analytics_LevelPreviousNumber %\n"));
    EXPECT_THAT(text, HasSubstr("odd%25key%09with"));
}

TEST(ReplayFile, DamagedOrForeignFilesGiveOneClearError) {
    const std::string good = Serialize(Sample());
    std::string flipped = good;
    // Turns the seed's first digit from '1' (0x31) into '0' (0x30). The line is still well formed,
    // so only the digest can tell.
    flipped[good.find("seed ") + 5] ^= 1;
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Cases built from raw bytes test the checks made before the body is trusted; those built with
    // Edited carry a matching digest and reach the record checks. The 22 in the unknown record
    // case is where the hash line stands in the sample, so a record added ahead of it moves the
    // number. Inputs may share a frame, while deltas and checks may not. The control byte literal
    // is split because "\x01ed" would be read as one longer hex escape.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"another kind of file", "{\"name\": 1}\n", "not a replay file"},
        {"a newer version", "herogate-replay 2\nseed 1\n", "version 2; this game reads version 1"},
        {"a version that is no number", "herogate-replay one\n", "version \"one\""},
        {"cut off in a line", good.substr(0, good.size() / 2), "truncated"},
        {"the end line lost", good.substr(0, good.rfind("end ")), "truncated"},
        {"a byte changed", flipped, "damaged"},
        {"a broken digest", good.substr(0, good.rfind("end ")) + "end xyz\n", "damaged"},
        {"an unknown record", Edited("hash ", "hush "), "line 22: unknown record \"hush\""},
        {"a record twice", Edited("seed ", "seed 1\nseed "), "\"seed\" appears twice"},
        {"a missing record", Edited("ads demo\n", ""), "\"ads\" line is missing"},
        {"too many frames", Edited("frames 500", "frames 100000001"), "at most 100000000"},
        {"an input after the end", Edited("input 499 ", "input 500 "), "after the last frame"},
        // Several inputs of one frame keep the order they were written in.
        {"inputs of one frame in a row", Edited("input 7 move", "input 0 move"), "(parsed)"},
        {"an input going back", Edited("input 499", "input 6"), "out of frame order"},
        {"a position that is no number", Edited("touch 2 moved 43872000", "touch 2 moved 4387200x"),
         "8 hex digits"},
        {"a position that is NaN", Edited("touch 2 moved 43872000", "touch 2 moved 7fc00000"),
         "not a finite number"},
        {"an unknown phase", Edited(" moved ", " hovering "), "unknown touch phase"},
        {"an unknown pointer", Edited("move pen", "move finger"), "unknown pointer"},
        {"a broken escape", Edited("odd%25key", "odd%G5key"), "broken %-escape"},
        {"a control path without its slash", Edited("value /Gamepad", "value Gamepad"),
         "does not start with '/'"},
        {"a screen too small", Edited("screen 540", "screen 12"), "outside 64..16384"},
        {"an unknown ad connector", Edited("ads demo", "ads loud"), "unknown ad connector"},
        {"a negative frame", Edited("check 60", "check -60"), "not a whole number"},
        {"a check beyond the run", Edited("check 120", "check 501"), "outside the run"},
        {"two deltas for one frame", Edited("delta 4 ", "delta 3 "), "deltas out of frame order"},
        {"two checks for one frame", Edited("check 120", "check 60"), "checks out of frame order"},
        {"a delta out of range", Edited("delta 3 3d072b02", "delta 3 c1200000"), "outside [0, 10]"},
        {"a field too many", Edited("autoplay 3", "autoplay 3 4"), "wants 1 fields, found 2"},
        {"an int beyond 32 bits", Edited("pref int Level 4", "pref int Level 4294967296"),
         "not a whole number"},
        {"a key twice", Edited("pref int Level 4", "pref int Level 4\npref int Level 5"),
         "appears twice"},
        {"control bytes",
         Edited("seed ", "se\x01"
                         "ed "),
         "not printable"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.bytes);
        EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
        // strcmp compares the text; comparing the pointers would depend on where the literals are
        // stored.
        if (std::strcmp(c.message, "(parsed)") != 0) {
            EXPECT_THAT(error, testing::StartsWith("run.replay: ")) << c.what;
        }
    }
}

// Tries every shorter prefix, down to the empty file and up to one lacking just the final newline,
// and then every single byte with one bit changed. "(parsed)" does not contain the file name, so
// an accepted file fails the match.
TEST(ReplayFile, NoCutOrFlipOfAGoodFileGetsPastTheChecks) {
    const std::string good = Serialize(Sample());
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THAT(ErrorOf(good.substr(0, n)), HasSubstr("run.replay: ")) << n;
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // Bit 0x20 swaps the case of a letter, so a digest digit 'a' becomes 'A' and must be
        // refused too. A newline becomes '*' and a space becomes a zero byte.
        bad[i] = static_cast<char>(bad[i] ^ 0x20);
        EXPECT_THAT(ErrorOf(bad), HasSubstr("run.replay: ")) << i;
    }
}

// The folder does not exist, so both calls fail at opening and leave nothing to remove.
TEST(ReplayFile, DiskProblemsNameThePath) {
    EXPECT_THAT(
        [] { app::LoadReplayFile("/nonexistent-folder/run.replay"); },
        testing::ThrowsMessage<ReplayFileError>(HasSubstr("/nonexistent-folder/run.replay")));
    EXPECT_THAT([] { app::SaveReplayFile(Sample(), "/nonexistent-folder/out.replay"); },
                testing::ThrowsMessage<ReplayFileError>(HasSubstr("cannot be opened")));
}

} // namespace
