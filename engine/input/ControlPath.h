// ControlPath: a parsed control path such as "<Gamepad>/rightTrigger", "<Pointer>/delta",
// "<Touchscreen>/touch*/position", "*/{Submit}", "<XRController>{LeftHand}/trigger" or
// "/Mouse/leftButton".
//   first segment: "<Layout>" (the layout or one derived from it), a device name, "*", and
//   "{Usage}" (a device with that usage);
//   later segments: a control name or alias (with '*' wildcards), "<Layout>" (any direct child
//   of that control layout), "{Usage}" (any control below with that usage), or "#(c)" (the
//   key that types the character c).
// A segment may combine a layout, a name and a usage: "<Button>{Submit}".
#pragma once

#include "engine/input/InputDevice.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ControlPath {
public:
    ControlPath() = default;
    // Throws std::invalid_argument on malformed text.
    static ControlPath Parse(std::string_view text);

    const std::string& text() const { return text_; }
    bool empty() const { return segments_.empty(); }
    // The layout the first segment names ("Gamepad" for "<Gamepad>/rightTrigger"), or empty.
    const std::string& deviceLayout() const;
    bool MatchesDevice(const InputDevice& device) const;
    // Appends every control of `device` the path names, in the device's control order.
    void Match(const InputDevice& device, std::vector<InputControl*>& out) const;

private:
    struct Segment {
        std::string layout;   // without <>
        std::string name;     // may hold '*'
        std::string usage;    // without {}
        bool literal = false; // "#(c)": no wildcards
    };
    static bool Matches(const Segment& s, const InputControl& c);
    void MatchFrom(const std::vector<std::unique_ptr<InputControl>>& level, size_t segment,
                   std::vector<InputControl*>& out) const;
    void MatchUsage(const std::vector<std::unique_ptr<InputControl>>& level, size_t segment,
                    std::vector<InputControl*>& out) const;

    std::string text_;
    std::vector<Segment> segments_;
};

} // namespace engine
