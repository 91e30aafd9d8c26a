/*
 * Converts a recorded run to line-based text and back. Serialize writes the records in a fixed
 * order and Seal closes them with a digest. Parse works from the outside in: header and version
 * first, then the closing line and its digest, and after that the records one by one, each split
 * into fields by a Reader that turns a malformed field into a ReplayFileError with file and line.
 * The writing helpers and the Reader methods are pairs, so a change to one side's names, digit
 * counts or escapes needs the same change on the other. Load and Save add binary file access
 * around Parse and Serialize.
 */
#include "app/ReplayFile.h"

#include "engine/input/InputSystem.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace app {

namespace {

using engine::InputEventRecord;
using engine::MouseButton;
using engine::PointerKind;
using engine::TouchPhase;

constexpr std::string_view kMagic = "herogate-replay";
// Upper limit in seconds for both the usual frame delta and the single ones. The two messages in
// Parse spell the 10 out, so they have to change together with this value.
constexpr float kLongestDelta = 10.0f;
constexpr int kMostLevels = 1'000'000;

// FNV-1a: xor the byte in first, then multiply, with the 64-bit product wrapping around. The loop
// variable is unsigned because a negative char would be sign-extended and flip the upper bits of
// the hash. Both Seal and Parse go through here, so a changed constant makes existing files fail
// their digest check.
uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// ---- writing ------------------------------------------------------------------------------

std::string Escape(std::string_view text) {
    // A lone "%" can stand for empty text because a real percent sign is written as "%25". Without
    // it an empty value would leave nothing between two blanks.
    if (text.empty()) return "%";
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The blank is outside the range kept as is, since it separates fields; a line break is
        // too, since it separates records. "a b%" becomes "a%20b%25".
        if (c > ' ' && c <= '~' && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Copies the float's bit pattern rather than printing decimals, so nothing is rounded: 1.0f gives
// "3f800000". The zero padding matters, because Reader::Float insists on exactly 8 digits. The
// buffer holds those 8 and the terminator.
std::string Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

// Padded to 16 digits, the width Parse demands for check, hash and end digests: 255 becomes
// "00000000000000ff".
std::string Hex16(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// These words, like those of ButtonName and PhaseName, must match the tables kPointers, kButtons
// and kPhases that ReadInput looks them up in.
const char* PointerName(PointerKind k) {
    return k == PointerKind::Mouse ? "mouse" : k == PointerKind::Pen ? "pen" : "touch";
}
const char* ButtonName(MouseButton b) {
    return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
}
const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Ended:
        return "ended";
    // Leaves the switch for the return below it, which also gives the function a result for a
    // value outside the enumerators.
    case TouchPhase::Cancelled:
        break;
    }
    return "cancelled";
}

// Writes one "input" line whose field count depends on the event kind; ReadInput expects the same
// counts and order. Value events carry all four components, pointer and touch events just x and y,
// so z and w of those come back as 0.
void WriteInput(std::ostringstream& o, const ReplayInput& in) {
    const InputEventRecord& e = in.event;
    o << "input " << in.frame << ' ';
    switch (e.kind) {
    case InputEventRecord::Kind::Value:
        o << "value " << Escape(e.control) << ' ' << Bits(e.value.x) << ' ' << Bits(e.value.y)
          << ' ' << Bits(e.value.z) << ' ' << Bits(e.value.w);
        break;
    case InputEventRecord::Kind::Touch:
        o << "touch " << e.touchId << ' ' << PhaseName(e.phase) << ' ' << Bits(e.value.x) << ' '
          << Bits(e.value.y);
        break;
    case InputEventRecord::Kind::PointerMove:
        o << "move " << PointerName(e.pointer) << ' ' << Bits(e.value.x) << ' ' << Bits(e.value.y);
        break;
    case InputEventRecord::Kind::PointerDown:
    // Down and up share one layout and differ in the keyword alone.
    case InputEventRecord::Kind::PointerUp:
        o << (e.kind == InputEventRecord::Kind::PointerDown ? "down " : "up ")
          << PointerName(e.pointer) << ' ' << ButtonName(e.button) << ' ' << Bits(e.value.x) << ' '
          << Bits(e.value.y);
        break;
    }
    o << '\n';
}

// ---- reading ------------------------------------------------------------------------------

class Reader {
public:
    // Splits at each single blank and keeps empty fields, so a doubled or trailing blank adds a
    // field and Expect notices it. The fields are views into the text and the file name is held by
    // reference, so both must outlive the Reader.
    Reader(const std::string& file, size_t line, std::string_view text) : file_(file), line_(line) {
        size_t at = 0;
        // The bound is "<=" so that text ending in a blank still yields its last, empty field: for
        // "a " the second pass starts at 2, the size, and pushes "". An empty line gives one empty
        // field.
        while (at <= text.size()) {
            size_t blank = text.find(' ', at);
            if (blank == std::string_view::npos) blank = text.size();
            fields_.push_back(text.substr(at, blank - at));
            at = blank + 1;
        }
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayFileError(file_ + ": line " + std::to_string(line_) + ": " + what);
    }

    // An index past the end gives an empty view instead of reading out of bounds; the number and
    // text parsers then report it as a bad or missing field.
    std::string_view word(size_t i) const { return i < fields_.size() ? fields_[i] : ""; }
    // The count includes the keyword, while the message leaves it out: "delta 5" checked against 3
    // reports that it wants 2 fields and found 1.
    void Expect(size_t count) const {
        if (fields_.size() == count) return;
        // Appended piece by piece: "\"" + s trips a false -Wrestrict in GCC 12 at -O3.
        std::string what(1, '"');
        what += word(0);
        what += "\" wants " + std::to_string(count - 1) + " fields, found " +
                std::to_string(fields_.size() - 1);
        Fail(what);
    }

    uint64_t U64(size_t i, const char* what) const {
        std::string_view t = word(i);
        uint64_t v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // from_chars stops quietly at the first character it can't use, so the end pointer is
        // compared as well: "12x" would otherwise pass as 12. A number too large for 64 bits sets
        // ec and ends in the same message.
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
            Fail(std::string(what) + " is not a whole number: \"" + Shown(t) + "\"");
        return v;
    }
    int Int(size_t i, const char* what, int min, int max) const {
        std::string_view t = word(i);
        int v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
            Fail(std::string(what) + " is not a whole number: \"" + Shown(t) + "\"");
        // Both limits are included in the range.
        if (v < min || v > max)
            Fail(std::string(what) + " " + std::to_string(v) + " is outside " +
                 std::to_string(min) + ".." + std::to_string(max));
        return v;
    }
    uint64_t Hex(size_t i, size_t digits, const char* what) const {
        std::string_view t = word(i);
        uint64_t v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v, 16);
        // The size is compared first, which also keeps front() from being called on an empty view.
        // Digits of either case are accepted here, but a "0x" prefix is not, as parsing would stop
        // at the x.
        if (t.size() != digits || r.ec != std::errc() || r.ptr != t.data() + t.size() ||
            t.front() == '-' || t.front() == '+')
            Fail(std::string(what) + " wants " + std::to_string(digits) + " hex digits: \"" +
                 Shown(t) + "\"");
        return v;
    }
    // Reverses Bits. Infinities and NaN are refused here, so the range checks in Parse deal with
    // finite numbers.
    float Float(size_t i, const char* what) const {
        const uint32_t bits = static_cast<uint32_t>(Hex(i, 8, what));
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) Fail(std::string(what) + " is not a finite number");
        return v;
    }
    // An escaped field; "%" is the empty text, which only `allowEmpty` fields may be.
    std::string Text(size_t i, const char* what, bool allowEmpty = false) const {
        std::string_view t = word(i);
        // Has to come before the decoding loop, where a "%" without two digits counts as a broken
        // escape.
        if (t == "%") {
            if (!allowEmpty) Fail(std::string(what) + " is empty");
            return {};
        }
        if (t.empty()) Fail(std::string(what) + " is missing");
        std::string out;
        for (size_t k = 0; k < t.size(); ++k) {
            if (t[k] != '%') {
                out += t[k];
                continue;
            }
            unsigned v = 0;
            const char* from = t.data() + k + 1;
            // Both digits must lie inside the field: in "%41" k is 0 and 2 < 3 holds, in "%4" it
            // doesn't. They are tested one by one because from_chars would take "4g" as a valid 4.
            const bool two = k + 2 < t.size() &&
                             std::isxdigit(static_cast<unsigned char>(from[0])) &&
                             std::isxdigit(static_cast<unsigned char>(from[1]));
            if (!two || std::from_chars(from, from + 2, v, 16).ec != std::errc())
                Fail(std::string(what) + " has a broken %-escape: \"" + Shown(t) + "\"");
            out += static_cast<char>(v);
            // Skips the two digits; the loop's own increment steps over the percent sign.
            k += 2;
        }
        return out;
    }
    // Turns the position in the table into the enumerator with that number, so each table must
    // list its names in the order of the enum's values, starting at 0.
    template <class E, size_t N>
    E Name(size_t i, const char* what, const char* const (&names)[N]) const {
        for (size_t k = 0; k < N; ++k)
            if (word(i) == names[k]) return static_cast<E>(k);
        Fail("unknown " + std::string(what) + " \"" + Shown(word(i)) + "\"");
    }

    // A field as it can be shown in a message: at most 40 bytes.
    static std::string Shown(std::string_view t) {
        return std::string(t.substr(0, 40)) + (t.size() > 40 ? "..." : "");
    }

private:
    const std::string& file_;
    size_t line_;
    std::vector<std::string_view> fields_;
};

const char* const kPointers[] = {"mouse", "pen", "touch"};
const char* const kButtons[] = {"left", "right", "middle"};
const char* const kPhases[] = {"began", "moved", "ended", "cancelled"};

// Reads the part of an "input" line after the frame, which Parse has already taken from field 1.
// The counts given to Expect include the keyword, the frame and the kind.
InputEventRecord ReadInput(const Reader& r) {
    InputEventRecord e;
    const std::string_view kind = r.word(2);
    if (kind == "value") {
        r.Expect(8);
        e.kind = InputEventRecord::Kind::Value;
        e.control = r.Text(3, "the control path");
        // Calling front() is fine here, because Text refuses an empty field unless told otherwise.
        if (e.control.front() != '/') r.Fail("the control path does not start with '/'");
        e.value = {r.Float(4, "x"), r.Float(5, "y"), r.Float(6, "z"), r.Float(7, "w")};
    } else if (kind == "touch") {
        r.Expect(7);
        e.kind = InputEventRecord::Kind::Touch;
        e.pointer = PointerKind::Touch;
        e.touchId = r.Int(3, "the touch id", 0, 1 << 20);
        e.phase = r.Name<TouchPhase>(4, "touch phase", kPhases);
        e.value = {r.Float(5, "x"), r.Float(6, "y"), 0, 0};
    } else if (kind == "move") {
        r.Expect(6);
        e.kind = InputEventRecord::Kind::PointerMove;
        e.pointer = r.Name<PointerKind>(3, "pointer", kPointers);
        e.value = {r.Float(4, "x"), r.Float(5, "y"), 0, 0};
    } else if (kind == "down" || kind == "up") {
        r.Expect(7);
        e.kind = kind == "down" ? InputEventRecord::Kind::PointerDown
                                : InputEventRecord::Kind::PointerUp;
        e.pointer = r.Name<PointerKind>(3, "pointer", kPointers);
        e.button = r.Name<MouseButton>(4, "mouse button", kButtons);
        e.value = {r.Float(5, "x"), r.Float(6, "y"), 0, 0};
    } else {
        r.Fail("unknown input event \"" + Reader::Shown(kind) + "\"");
    }
    // A touch has a single spelling in the file. "move touch ..." gets through the name table,
    // since "touch" is in it, and is turned away here.
    if (e.pointer == PointerKind::Touch && e.kind != InputEventRecord::Kind::Touch)
        r.Fail("touch events are written as \"touch\"");
    return e;
}

} // namespace

// The "frames" line has to precede inputs, deltas and checks, because Parse tests their frame
// numbers against it. The lists are written in the order they hold, with no sorting, so a replay
// whose lists are out of frame order produces text that Parse rejects.
std::string Serialize(const ReplayFile& f) {
    std::ostringstream o;
    o << kMagic << ' ' << ReplayFile::kVersion << '\n';
    o << "seed " << f.seed << '\n';
    o << "ads " << Escape(f.ads) << '\n';
    o << "autoplay " << f.autoplayLevels << '\n';
    o << "screen " << f.screenWidth << ' ' << f.screenHeight << ' ' << Bits(f.screenDpi) << '\n';
    o << "frame-delta " << Bits(f.frameDelta) << '\n';
    o << "frames " << f.frames << '\n';
    for (const StoredPref& p : f.prefs) {
        o << "pref ";
        // The type word in front of the key tells Parse which alternative of the value to restore.
        if (const int* i = std::get_if<int>(&p.value))
            o << "int " << Escape(p.key) << ' ' << *i;
        else if (const float* v = std::get_if<float>(&p.value))
            o << "float " << Escape(p.key) << ' ' << Bits(*v);
        else
            o << "string " << Escape(p.key) << ' ' << Escape(std::get<std::string>(p.value));
        o << '\n';
    }
    for (const ReplayInput& in : f.inputs)
        WriteInput(o, in);
    for (const ReplayDelta& d : f.deltas)
        o << "delta " << d.frame << ' ' << Bits(d.seconds) << '\n';
    for (const ReplayCheck& c : f.checks)
        o << "check " << c.frame << ' ' << Hex16(c.hash) << '\n';
    o << "hash " << Hex16(f.finalHash) << '\n';
    return Seal(o.str());
}

std::string Seal(std::string body) {
    // The right-hand side is computed before anything is appended, so the digest covers the body
    // without its "end" line. Parse hashes the same span.
    body += "end " + Hex16(Fnv1a(body)) + "\n";
    return body;
}

// Throws at the first problem. What it keeps is copied out of the bytes, so the result may outlive
// them.
ReplayFile Parse(std::string_view bytes, const std::string& fileName) {
    auto fail = [&](const std::string& what) -> ReplayFileError {
        return ReplayFileError(fileName + ": " + what);
    };
    if (bytes.empty()) throw fail("the file is empty; it is not a replay");
    const size_t firstEnd = bytes.find('\n');
    const std::string_view first = bytes.substr(0, firstEnd);
    // The header is examined before the digest, so a file of another kind or version is reported
    // as that and not as damaged. If there is no line break, the first line is the whole input.
    if (first.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ")
        throw fail("not a replay file (it does not start with \"" + std::string(kMagic) + "\")");
    {
        const std::string_view v = first.substr(kMagic.size() + 1);
        int version = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), version);
        if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size())
            throw fail("the version \"" + Reader::Shown(v) + "\" is not a number");
        if (version != ReplayFile::kVersion)
            throw fail("replay version " + std::to_string(version) + "; this game reads version " +
                       std::to_string(ReplayFile::kVersion) + " only");
    }
    if (bytes.back() != '\n') throw fail("truncated: the last line is cut off");
    // Searches from the byte before the final line break to find where the last line begins. A
    // start of 0 means the header is the sole line, which counts as truncated.
    const size_t lastStart = bytes.rfind('\n', bytes.size() - 2) + 1; // npos + 1 == 0
    const std::string_view last = bytes.substr(lastStart, bytes.size() - 1 - lastStart);
    if (last.substr(0, 4) != "end " || lastStart == 0)
        throw fail("truncated: the closing \"end\" line is missing");
    {
        const std::string_view digest = last.substr(4);
        uint64_t want = 0;
        auto r = std::from_chars(digest.data(), digest.data() + digest.size(), want, 16);
        // The digest line isn't covered by the digest itself, and from_chars would accept capitals
        // too. Insisting on lower case leaves one valid spelling, the one Hex16 writes.
        const bool lowerHex = digest.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (digest.size() != 16 || !lowerHex || r.ec != std::errc() ||
            r.ptr != digest.data() + digest.size())
            throw fail("damaged: the \"end\" line's digest is not 16 hex digits");
        if (want != Fnv1a(bytes.substr(0, lastStart)))
            throw fail("damaged: the contents do not match the digest on the \"end\" line");
    }

    ReplayFile f;
    bool seenSeed = false, seenAds = false, seenAutoplay = false, seenScreen = false,
         seenDelta = false, seenFrames = false, seenHash = false;
    auto once = [](const Reader& r, bool& seen) {
        if (seen) r.Fail("\"" + std::string(r.word(0)) + "\" appears twice");
        seen = true;
    };
    auto needFrames = [&](const Reader& r) {
        if (!seenFrames) r.Fail("\"" + std::string(r.word(0)) + "\" comes before \"frames\"");
    };
    size_t lineNo = 1;
    for (size_t at = firstEnd + 1; at < lastStart;) {
        const size_t end = bytes.find('\n', at);
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        const Reader r(fileName, lineNo, line);
        // Unsigned, so bytes from 0x80 up compare above '~' and are refused along with tabs and
        // carriage returns.
        for (unsigned char c : line)
            if (c < ' ' || c > '~') r.Fail("holds a byte that is not printable text");
        const std::string_view key = r.word(0);
        if (key == "seed") {
            r.Expect(2);
            once(r, seenSeed);
            f.seed = r.U64(1, "the seed");
        } else if (key == "ads") {
            r.Expect(2);
            once(r, seenAds);
            f.ads = r.Text(1, "the ad connector");
            if (f.ads != "none" && f.ads != "demo")
                r.Fail("unknown ad connector \"" + Reader::Shown(f.ads) + "\"");
        } else if (key == "autoplay") {
            r.Expect(2);
            once(r, seenAutoplay);
            f.autoplayLevels = r.Int(1, "the number of levels", 0, kMostLevels);
        } else if (key == "screen") {
            r.Expect(4);
            once(r, seenScreen);
            f.screenWidth = r.Int(1, "the screen width", 64, 16384);
            f.screenHeight = r.Int(2, "the screen height", 64, 16384);
            f.screenDpi = r.Float(3, "the screen density");
            if (f.screenDpi < 0) r.Fail("the screen density is below 0");
        } else if (key == "frame-delta") {
            r.Expect(2);
            once(r, seenDelta);
            f.frameDelta = r.Float(1, "the frame delta");
            // Zero is refused for the usual delta, though a single "delta" record may be 0.
            if (!(f.frameDelta > 0 && f.frameDelta <= kLongestDelta))
                r.Fail("the frame delta is outside (0, 10] seconds");
        } else if (key == "frames") {
            r.Expect(2);
            once(r, seenFrames);
            f.frames = r.U64(1, "the frame count");
            if (f.frames > ReplayFile::kMaxFrames)
                r.Fail("asks for " + std::to_string(f.frames) + " frames; at most " +
                       std::to_string(ReplayFile::kMaxFrames));
        } else if (key == "pref") {
            r.Expect(4);
            StoredPref p;
            p.key = r.Text(2, "the key");
            const std::string_view type = r.word(1);
            if (type == "int")
                p.value = r.Int(3, "the value", std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
            else if (type == "float")
                p.value = r.Float(3, "the value");
            else if (type == "string")
                p.value = r.Text(3, "the value", true);
            else
                r.Fail("unknown stored value type \"" + Reader::Shown(type) + "\"");
            // Keys are compared after decoding, so "A" and "%41" count as the same key.
            for (const StoredPref& q : f.prefs)
                if (q.key == p.key)
                    r.Fail("the key \"" + Reader::Shown(p.key) + "\" appears twice");
            f.prefs.push_back(std::move(p));
        } else if (key == "input") {
            needFrames(r);
            ReplayInput in;
            in.frame = r.U64(1, "the frame");
            // Inputs belong to the frame about to run, so with 600 frames the valid numbers are 0
            // to 599.
            if (in.frame >= f.frames) r.Fail("an input after the last frame");
            // Equal frames are allowed: several events may come before one frame, and they keep
            // their order in the file.
            if (!f.inputs.empty() && in.frame < f.inputs.back().frame)
                r.Fail("inputs out of frame order");
            in.event = ReadInput(r);
            f.inputs.push_back(std::move(in));
        } else if (key == "delta") {
            r.Expect(3);
            needFrames(r);
            ReplayDelta d{r.U64(1, "the frame"), r.Float(2, "the delta")};
            if (d.frame >= f.frames) r.Fail("a delta after the last frame");
            // Strictly rising, unlike inputs: ReplayRunner takes at most one delta a frame, so a
            // second one for the same frame would block its cursor.
            if (!f.deltas.empty() && d.frame <= f.deltas.back().frame)
                r.Fail("deltas out of frame order");
            if (!(d.seconds >= 0 && d.seconds <= kLongestDelta))
                r.Fail("the delta is outside [0, 10] seconds");
            f.deltas.push_back(d);
        } else if (key == "check") {
            r.Expect(3);
            needFrames(r);
            ReplayCheck c{r.U64(1, "the frame"), r.Hex(2, 16, "the digest")};
            // Checks describe the state after a frame, so their range is shifted by one: 1 to 600
            // for a run of 600 frames.
            if (c.frame == 0 || c.frame > f.frames) r.Fail("a check outside the run's frames");
            if (!f.checks.empty() && c.frame <= f.checks.back().frame)
                r.Fail("checks out of frame order");
            f.checks.push_back(c);
        } else if (key == "hash") {
            r.Expect(2);
            once(r, seenHash);
            f.finalHash = r.Hex(1, 16, "the final digest");
        } else {
            r.Fail("unknown record \"" + Reader::Shown(key) + "\"");
        }
    }
    // The seven single records are required even where the struct has a default; pref, input,
    // delta and check lines may be absent. The error carries no line number, as there is no line
    // to point at.
    for (auto [seen, name] : {std::pair{seenSeed, "seed"},
                              {seenAds, "ads"},
                              {seenAutoplay, "autoplay"},
                              {seenScreen, "screen"},
                              {seenDelta, "frame-delta"},
                              {seenFrames, "frames"},
                              {seenHash, "hash"}})
        if (!seen) throw fail(std::string("the \"") + name + "\" line is missing");
    return f;
}

ReplayFile LoadReplayFile(const std::string& path) {
    // Binary mode keeps line breaks untranslated, since the digest is taken over the exact bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayFileError(path + ": cannot be opened for reading");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ReplayFileError(path + ": reading failed");
    return Parse(bytes, path);
}

void SaveReplayFile(const ReplayFile& replay, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw ReplayFileError(path + ": cannot be opened for writing");
    const std::string bytes = Serialize(replay);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails late shows up in the test
    // below.
    out.close();
    if (!out) throw ReplayFileError(path + ": writing failed");
}

} // namespace app
