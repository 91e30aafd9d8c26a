/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. The setters
 * and pointer input end in Set, which normalizes the value, refreshes the visuals and then raises
 * the event if asked to. Pointer input takes the reverse path of UpdateVisuals: a place on the
 * track becomes a fraction, and the fraction a value.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

HG_ENUM(engine::Slider::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
HG_COMPONENT(engine::Slider) {
    using engine::Slider;
    t.Base<engine::Selectable>();
    t.Field("direction", &Slider::direction);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("minValue", &Slider::minValue_);
    t.Field("maxValue", &Slider::maxValue_);
    t.Field("wholeNumbers", &Slider::wholeNumbers_);
    t.Field("value", &Slider::value_);
    t.Method("SetValue", &Slider::SetValue);
}

namespace engine {

float Slider::Normalize(float v) const {
    // A reversed range still clamps between its two ends.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // std::clamp would let NaN through, so it becomes the lower end.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    if (wholeNumbers_) v = std::nearbyint(v);
    return v;
}

float Slider::value() const {
    return Normalize(value_);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0;
    // Also holds for a reversed range: from 10 to 0, the value 7 gives (7 - 10) / (0 - 10) = 0.3.
    return (value() - minValue_) / (maxValue_ - minValue_);
}

// `before` is the value seen before the caller changed anything. The visuals are refreshed even
// when the value stays the same, because a new range moves the handle too, and listeners run after
// that.
void Slider::Set(float v, bool notify, float before) {
    value_ = Normalize(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true, value());
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false, value());
}
void Slider::SetNormalizedValue(float n) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
    float before = value();
    float keep = value_;
    minValue_ = v;
    Set(keep, true, before);
}

void Slider::SetMaxValue(float v) {
    // Must be read before the range changes, since value() clamps to the current one. With 8 in 0
    // to 10, a new maximum of 5 stores 5 and raises the event, as 5 differs from 8.
    float before = value();
    float keep = value_;
    maxValue_ = v;
    Set(keep, true, before);
}

void Slider::SetWholeNumbers(bool v) {
    float before = value();
    float keep = value_;
    wholeNumbers_ = v;
    Set(keep, true, before);
}

void Slider::OnCreate() {
    // Authored values arrive unchecked; bring them in range once, silently.
    value_ = Normalize(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo(0, 0), hi(1, 1);
        Image* image = fill->GetComponent<Image>();
        if (image && image->imageType == Image::Type::Filled) {
            // A filled image shows the fraction itself, so its rectangle stays stretched over the
            // whole parent.
            image->SetFillAmount(n);
        } else if (reverse) {
            // The fill grows from the far end: at 0.25 it spans 0.75 to 1.
            lo[axis] = 1 - n;
        } else {
            hi[axis] = n;
        }
        // Setting an anchor lays the element out again, so equal values are skipped.
        if (fill->anchorMin() != lo) fill->SetAnchorMin(lo);
        if (fill->anchorMax() != hi) fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo(0, 0), hi(1, 1);
        // Both anchors meet at one point along the track and stay stretched across it.
        lo[axis] = hi[axis] = reverse ? 1 - n : n;
        if (handle->anchorMin() != lo) handle->SetAnchorMin(lo);
        if (handle->anchorMax() != hi) handle->SetAnchorMax(hi);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the area the fill (or handle) moves in: its parent's rectangle.
    const Entity* track = &entity();
    // The fill's parent wins over the handle's; with neither, the slider's own rectangle serves.
    if (RectTransform* f = fillRect.Get(); f && f->entity().parent())
        track = f->entity().parent();
    else if (RectTransform* h = handleRect.Get(); h && h->entity().parent())
        track = h->entity().parent();
    std::optional<Rect> r = ElementRect(*track);
    if (!r) return;
    Vec3 local = Vec3(track->transform().worldToLocalMatrix() * Vec4(screen, 0, 1));
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    float length = axis == 0 ? r->width : r->height;
    // Written as a negation so that a NaN length is turned away along with zero.
    if (!(std::abs(length) > 0)) return;
    // On a track with x = -100 and width 200, a local x of 50 gives 150 / 200 = 0.75, or 0.25 once
    // reversed.
    float n = ((axis == 0 ? local.x - r->x : local.y - r->y)) / length;
    n = std::clamp(n, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base records the press even when the slider cannot respond to it.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

} // namespace engine
