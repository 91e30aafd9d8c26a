/*
 * Remembers which pointer holds the control and works out the rest on demand: ShowsPressed builds
 * on IsPressed, which builds on IsInteractable.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

HG_ABSTRACT(engine::Selectable) {
    using engine::Selectable;
    t.Field("interactable", &Selectable::interactable);
    t.Field("pressedScale", &Selectable::pressedScale);
    t.Field("pressedTint", &Selectable::pressedTint);
}

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Effective(entity()).interactable;
}

bool Selectable::IsPressed() const {
    // A hold outlasts a spell of being non-interactable, so the pressed state returns with it.
    return pressed_ && IsInteractable();
}

bool Selectable::ShowsPressed() const {
    return (pressedScale != 1 || pressedTint != Color::White()) && IsPressed();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    pressed_ = true;
    pressedBy_ = e.pointerId;
}

void Selectable::OnPointerUp(const PointerEvent& e) {
    // A second press takes over pressedBy_, so lifting the first pointer then releases nothing.
    if (e.pointerId == pressedBy_) pressed_ = false;
}

// A control that goes away while held comes back released.
void Selectable::OnDisable() {
    pressed_ = false;
}

} // namespace engine
