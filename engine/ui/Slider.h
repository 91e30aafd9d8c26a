// Slider: a value between minValue and maxValue (kept inside them, rounded when wholeNumbers),
// shown by stretching its fill rectangle (or filling a filled fill image) and placing its
// handle. Pressing or dragging on it sets the value from the pointer while it is interactable.
// onValueChanged is raised with the new value whenever it changes.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // The stored value brought into the range (and rounded for whole numbers).
    float value() const;
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float n);
    // Changing the range or rounding brings the value back inside it (and tells of a change).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

protected:
    void OnCreate() override;

private:
    HG_REFLECTED(Slider);
    float Normalize(float v) const;
    void Set(float v, bool notify, float before);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

} // namespace engine
