// Selectable: the base of the controls (buttons, sliders). A control responds only while it
// is interactable itself, live, and every canvas group above it lets it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;

    bool IsInteractable() const;
};

} // namespace engine
