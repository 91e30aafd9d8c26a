// Button: raises onClick when a press that began on it is released over it, while it is
// interactable. onClick is an authored event: scenes bind calls to it, code adds listeners.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    AuthoredEvent onClick;

    // A click from code: raises onClick if the button is interactable.
    void Click();

    void OnPointerClick(const PointerEvent& e) override;
};

} // namespace engine
