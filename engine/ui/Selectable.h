// Selectable: the base of the controls (buttons, sliders). A control responds only while it
// is interactable itself, live, and every canvas group above it lets it. While a press that
// began on it is held it shows pressed: the draw list scales its graphics and those below it
// about its centre and tints them (the construction defaults change nothing).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    float pressedScale = 1;
    Color pressedTint = Color::White();

    bool IsInteractable() const;
    // Held down by a press that began on it, and able to take it.
    bool IsPressed() const;
    // Pressed, and authored to look it.
    bool ShowsPressed() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void OnDisable() override;

private:
    bool pressed_ = false;
    int pressedBy_ = 0; // the pointer holding it
};

} // namespace engine
