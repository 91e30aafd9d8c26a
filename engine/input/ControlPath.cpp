/*
 * Parses a control path into segments and finds the controls of a device that fit it. The first
 * segment describes the device and each later one a step down its tree of controls. Parse fills
 * the segments or throws; Match checks the device, then MatchFrom and MatchUsage call each other
 * down the tree and collect the results. In a segment, an empty layout, name or usage accepts
 * anything.
 */
#include "engine/input/ControlPath.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
[[noreturn]] void Malformed(std::string_view text, const char* problem) {
    throw std::invalid_argument("malformed control path \"" + std::string(text) + "\": " + problem);
}
} // namespace

// "<Gamepad>/leftStick/x" gives three segments: a layout alone, then two names. One leading '/' is
// optional.
ControlPath ControlPath::Parse(std::string_view text) {
    ControlPath p;
    p.text_ = std::string(text);
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    if (rest.empty()) Malformed(text, "it is empty");
    while (true) {
        // "#(x)" names a key by the character it types, which may be '/' or a bracket.
        size_t slash = rest.find('/');
        if (rest.substr(0, 2) == "#(") {
            // The search starts after the typed character, so that character may itself be ')': in
            // "#())" the closing bracket is found at 3.
            size_t close = rest.find(')', 3);
            if (close == std::string_view::npos) Malformed(text, "a '#(' without ')'");
            slash = close + 1 == rest.size() ? std::string_view::npos : close + 1;
            if (slash != std::string_view::npos && rest[slash] != '/')
                Malformed(text, "text after a '#(...)'");
            Segment seg;
            // The name keeps its "#(" and ")", and `literal` sends it to IsNamed in Matches
            // instead of NameMatches.
            seg.name = std::string(rest.substr(0, close + 1));
            seg.literal = true;
            p.segments_.push_back(std::move(seg));
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
            continue;
        }
        std::string_view s = rest.substr(0, slash);
        // This also catches a trailing '/': "a/" leaves an empty rest for the second round.
        if (s.empty()) Malformed(text, "an empty segment");
        Segment seg;
        if (s.front() == '<') {
            size_t close = s.find('>');
            // A close at 1 means "<>", which names no layout.
            if (close == std::string_view::npos || close == 1)
                Malformed(text, "a '<' without a layout and '>'");
            seg.layout = std::string(s.substr(1, close - 1));
            s.remove_prefix(close + 1);
        }
        size_t brace = s.find('{');
        if (brace != std::string_view::npos) {
            // The usage needs at least one character and must end the segment: "{}" fails with 2 >
            // 1, while "{a}" passes with 2 > 2 false and yields "a".
            if (s.back() != '}' || brace + 2 > s.size() - 1)
                Malformed(text, "a '{' without a usage and '}'");
            seg.usage = std::string(s.substr(brace + 1, s.size() - brace - 2));
            s = s.substr(0, brace);
        }
        // Layout and usage are cut off by now, so any bracket left is out of place. An empty name
        // is fine here, as after "<Gamepad>".
        if (s.find_first_of("<>{}") != std::string_view::npos) Malformed(text, "a stray bracket");
        seg.name = std::string(s);
        p.segments_.push_back(std::move(seg));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return p;
}

const std::string& ControlPath::deviceLayout() const {
    // A static string, so that the returned reference outlives the call.
    static const std::string none;
    return segments_.empty() ? none : segments_.front().layout;
}

bool ControlPath::MatchesDevice(const InputDevice& device) const {
    if (segments_.empty()) return false;
    const Segment& s = segments_.front();
    if (!s.layout.empty() && !device.IsA(s.layout)) return false;
    if (!s.name.empty() && !InputNameMatches(s.name, device.name())) return false;
    if (!s.usage.empty() && !device.HasUsage(s.usage)) return false;
    return true;
}

bool ControlPath::Matches(const Segment& s, const InputControl& c) {
    if (!s.layout.empty() && !c.IsLayout(s.layout)) return false;
    if (!s.name.empty() && !(s.literal ? c.IsNamed(s.name) : c.NameMatches(s.name))) return false;
    if (!s.usage.empty() && !c.HasUsage(s.usage)) return false;
    return true;
}

void ControlPath::MatchFrom(const std::vector<std::unique_ptr<InputControl>>& level, size_t segment,
                            std::vector<InputControl*>& out) const {
    const Segment& s = segments_[segment];
    // Only a bare usage searches deeper levels; beside a layout or a name, the usage is tested on
    // this level alone.
    if (s.name.empty() && s.layout.empty() && !s.usage.empty()) {
        MatchUsage(level, segment, out);
        return;
    }
    for (const auto& c : level) {
        if (!Matches(s, *c)) continue;
        if (segment + 1 == segments_.size()) {
            // One control can be reached by several routes, as with "{A}/{B}" when a control with
            // usage A lies inside another, so it is added once.
            if (std::find(out.begin(), out.end(), c.get()) == out.end()) out.push_back(c.get());
        } else {
            MatchFrom(c->children(), segment + 1, out);
        }
    }
}

// "{Usage}" alone searches the whole subtree.
void ControlPath::MatchUsage(const std::vector<std::unique_ptr<InputControl>>& level,
                             size_t segment, std::vector<InputControl*>& out) const {
    const Segment& s = segments_[segment];
    for (const auto& c : level) {
        if (c->HasUsage(s.usage)) {
            if (segment + 1 == segments_.size()) {
                if (std::find(out.begin(), out.end(), c.get()) == out.end()) out.push_back(c.get());
            } else {
                MatchFrom(c->children(), segment + 1, out);
            }
        }
        // The search goes on below a control that matched, because its descendants may carry the
        // usage too.
        MatchUsage(c->children(), segment, out);
    }
}

void ControlPath::Match(const InputDevice& device, std::vector<InputControl*>& out) const {
    // A path with a device segment alone selects no controls. Results are appended, so `out` may
    // already hold matches from other devices or paths.
    if (segments_.size() < 2 || !MatchesDevice(device)) return;
    MatchFrom(device.controls(), 1, out);
}

} // namespace engine
