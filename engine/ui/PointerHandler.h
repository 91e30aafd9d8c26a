// What the pointer router tells the element that took a press. A component that implements
// PointerHandler receives the presses that land on its entity's graphics or on any graphic
// below it (the nearest live handler above the hit graphic takes them).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0, 0};      // screen pixels, origin bottom-left
    Vec2 pressPosition{0, 0}; // where the press began
    Vec2 delta{0, 0};         // movement since the last event of this pointer
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    // Released over the same handler that took the press.
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
};

} // namespace engine
