// Graphic: a UI element that draws something in its RectTransform's rectangle (an image or a
// text) and, as a raycast target, can take pointer presses. Transparency does not stop a
// graphic from taking presses; switch `raycastTarget` off (or block its canvas group) for that.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this entity or above it (null outside any canvas).
    Canvas* canvas() const;
};

} // namespace engine
