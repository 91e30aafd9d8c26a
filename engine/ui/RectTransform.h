// RectTransform: the layout of a UI element, kept beside its entity's Transform. The element's
// rectangle is placed inside its parent's: the anchors are fractions of the parent's rectangle,
// `sizeDelta` is added to the anchored size, and `anchoredPosition` moves the pivot away from
// the anchors' reference point. The Transform carries the result (its local position is the
// pivot's place in the parent's space, in canvas units), so scales, rotations and moves of the
// Transform (tweens) apply to the element; a move of the Transform is read back as a new
// anchoredPosition by the next layout pass.
//
// An entity without a RectTransform inside a canvas lends its children its parent's rectangle.
// An element with no UI parent (the root of a world-space canvas) leaves its Transform alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Rect.h"

#include <optional>

namespace engine {

class Entity;

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    // Each setter keeps the other values and places the element again at once.
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);

    // The rectangle in the element's own space (origin at the pivot, before its scale).
    Rect rect() const;
    // Corners after the whole transform chain, in the order bottom-left, top-left, top-right,
    // bottom-right. For screen-space canvases these are screen pixels (z = 0).
    void GetWorldCorners(Vec3 corners[4]) const;
    // The screen-aligned box around the world corners.
    Rect screenRect() const;

    // Where a child with these values lies inside `parent`, both in the parent's space.
    static Rect Layout(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                       Vec2 anchoredPosition, Vec2 sizeDelta);

    // Brings the Transform's local position in line with the layout (the layout pass calls it
    // parent first).
    void ApplyLayout();

    // The same, given the parent's rectangle (none: no UI parent), for the layout pass, which
    // already knows it. These ignore a canvas on the same entity.
    Rect RectIn(const std::optional<Rect>& parent) const;
    void ApplyLayoutIn(const std::optional<Rect>& parent);

protected:
    void OnCreate() override { ApplyLayout(); }

private:
    HG_REFLECTED(RectTransform);
    std::optional<Rect> ParentRect() const;
    bool DrivenByCanvas() const;
    Vec2 AnchoredPositionIn(const std::optional<Rect>& parent) const;
    void Relayout(Vec2 keepAnchoredPosition, const std::optional<Rect>& parent);
    void Relayout(Vec2 keepAnchoredPosition);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    Vec3 written_{0, 0, 0}; // the local position the last layout wrote
    bool synced_ = false;
};

// The rectangle an entity offers its children in its own space: a laid-out canvas's, its
// RectTransform's, or (for a plain entity) its parent's. None outside any UI.
std::optional<Rect> ElementRect(const Entity& entity);

} // namespace engine
