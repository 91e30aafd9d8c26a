// One device event as it reached the input system from outside the frame, in a form that can be
// written down and queued again later (recordings, replays).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace engine {

enum class PointerKind : uint8_t;
enum class MouseButton : uint8_t;
enum class TouchPhase : uint8_t;

struct InputEventRecord {
    enum class Kind : uint8_t { Value, PointerMove, PointerDown, PointerUp, Touch };

    Kind kind = Kind::Value;
    // Value events: the control's full path ("/Keyboard/space").
    std::string control;
    // Value events: the value; pointer and touch events: the position in x, y.
    Vec4 value{0, 0, 0, 0};
    PointerKind pointer{};
    MouseButton button{};
    TouchPhase phase{};
    int touchId = 0;

    bool operator==(const InputEventRecord&) const = default;
};

} // namespace engine
