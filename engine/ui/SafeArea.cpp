/*
 * Turns the top and bottom insets into anchors, size and position for the RectTransform, and
 * remembers the inputs so that an unchanged frame stops early.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

HG_COMPONENT(engine::SafeArea) {}

namespace engine {

void SafeArea::Apply() {
    auto* rect = GetComponent<RectTransform>();
    const Canvas* canvas = entity().GetComponentInParent<Canvas>();
    // Leaves before anything is remembered, so a later frame tries again.
    if (!rect || !canvas) return;
    const int top = Screen::safeInsetTop(), bottom = Screen::safeInsetBottom();
    const float scale = canvas->scale();
    if (top == top_ && bottom == bottom_ && scale == scale_) return;
    top_ = top;
    bottom_ = bottom;
    scale_ = scale;
    const float t = scale > 0 ? static_cast<float>(top) / scale : 0;
    const float b = scale > 0 ? static_cast<float>(bottom) / scale : 0;
    rect->SetAnchorMin({rect->anchorMin().x, 0});
    rect->SetAnchorMax({rect->anchorMax().x, 1});
    // With insets 90 and 60 at scale 3, t is 30 and b is 20: the height shrinks by 50, and a pivot
    // of 0.5 moves by 20 - 25 = -5.
    rect->SetSizeDelta({rect->sizeDelta().x, -(t + b)});
    // The pivot sits `pivot` of the way up the shrunk rectangle, whose bottom is `b` up.
    rect->SetAnchoredPosition({rect->anchoredPosition().x, b - rect->pivot().y * (t + b)});
}

} // namespace engine
