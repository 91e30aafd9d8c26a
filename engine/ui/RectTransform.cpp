/*
 * Turns anchors, pivot, offset and size delta into a rectangle and a Transform position.
 * Rectangles are computed on demand from the parent chain, while the position is written to the
 * Transform and remembered in written_, so that a later move by other code can be told apart from
 * the last layout. Most setters read the current offset, change their field, place this element
 * again and then lay out the descendants.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

HG_COMPONENT(engine::RectTransform) {
    using engine::RectTransform;
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
}

namespace engine {

namespace {
// The point in the parent from which anchoredPosition is measured. For a parent spanning x -540 to
// 540, anchors 0 and 1 with pivot 0.5 give 0; both anchors at 1 give 540.
Vec2 AnchorReference(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    return parent.min() + parent.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}
} // namespace

// An entity with neither a driving canvas nor a RectTransform passes on its parent's rectangle, so
// plain grouping entities do not interrupt layout. Empty means that nothing up the chain supplies
// one.
std::optional<Rect> ElementRect(const Entity& e) {
    if (const Canvas* c = e.GetComponent<Canvas>(); c && c->enabled() && c->drivesLayout())
        return c->rect();
    if (const RectTransform* r = e.GetComponent<RectTransform>()) return r->rect();
    if (const Entity* p = e.parent()) return ElementRect(*p);
    return std::nullopt;
}

// The result is in the parent's space, unlike rect(), which is relative to the pivot. In a parent
// 1080 wide starting at -540, anchors 0 and 1, pivot 0.5, no offset and a size delta of -40 give
// width 1040 from -520, a margin of 20 on both sides.
Rect RectTransform::Layout(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                           Vec2 anchoredPosition, Vec2 sizeDelta) {
    Vec2 size = parent.size() * (anchorMax - anchorMin) + sizeDelta;
    Vec2 pivotAt = AnchorReference(parent, anchorMin, anchorMax, pivot) + anchoredPosition;
    Vec2 min = pivotAt - pivot * size;
    return {min.x, min.y, size.x, size.y};
}

bool RectTransform::DrivenByCanvas() const {
    const Canvas* c = GetComponent<Canvas>();
    return c && c->enabled() && c->drivesLayout();
}

std::optional<Rect> RectTransform::ParentRect() const {
    if (const Entity* p = entity().parent()) return ElementRect(*p);
    return std::nullopt;
}

Rect RectTransform::RectIn(const std::optional<Rect>& parent) const {
    // Without a parent rectangle there is nothing to stretch over, so the size delta is the whole
    // size.
    Vec2 size = parent ? parent->size() * (anchorMax_ - anchorMin_) + sizeDelta_ : sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    // This cannot loop: a canvas that drives its layout computes its rectangle from the screen and
    // does not ask the RectTransform.
    if (DrivenByCanvas()) return GetComponent<Canvas>()->rect();
    return RectIn(ParentRect());
}

Vec2 RectTransform::AnchoredPositionIn(const std::optional<Rect>& parent) const {
    const Vec3& local = transform().localPosition();
    if (!parent) return Vec2(local);
    // Moved by someone else since the last layout: the Transform is the newer truth.
    if (synced_ && local != written_)
        return Vec2(local) - AnchorReference(*parent, anchorMin_, anchorMax_, pivot_);
    return anchoredPosition_;
}

Vec2 RectTransform::anchoredPosition() const {
    return AnchoredPositionIn(ParentRect());
}

void RectTransform::Relayout(Vec2 keep) {
    if (DrivenByCanvas()) {
        // The canvas places this Transform, so the offset is only stored.
        anchoredPosition_ = keep;
        return;
    }
    Relayout(keep, ParentRect());
}

void RectTransform::Relayout(Vec2 keep, const std::optional<Rect>& parent) {
    anchoredPosition_ = keep;
    Vec3 local = transform().localPosition();
    if (parent) {
        Vec2 at = AnchorReference(*parent, anchorMin_, anchorMax_, pivot_) + anchoredPosition_;
        local.x = at.x;
        local.y = at.y;
    } else {
        // No UI parent: anchoredPosition is the Transform's local x/y.
        local.x = keep.x;
        local.y = keep.y;
    }
    // Skipping equal values avoids dirtying the tree below; written_ is still refreshed to mark
    // the layout as current.
    if (local != transform().localPosition()) transform().SetLocalPosition(local);
    written_ = local;
    synced_ = true;
}

void RectTransform::ApplyLayout() {
    if (DrivenByCanvas()) return;
    ApplyLayoutIn(ParentRect());
}

void RectTransform::ApplyLayoutIn(const std::optional<Rect>& parent) {
    if (!parent) {
        // Keep the authored Transform; just remember it.
        written_ = transform().localPosition();
        anchoredPosition_ = Vec2(written_);
        synced_ = true;
        return;
    }
    // Before the first layout synced_ is false, so the authored offset wins over the Transform's
    // position; afterwards an outside move is adopted as the new offset.
    Relayout(AnchoredPositionIn(parent), parent);
}

namespace {
// The children's places depend on this rectangle: lay them out again at once.
void RelayoutChildren(const Entity& e) {
    for (Entity* child : e.children()) {
        if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->ApplyLayout();
        // Descends through children without a RectTransform too, since elements below them still
        // depend on this rectangle.
        RelayoutChildren(*child);
    }
}
} // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
    // Must be read before the anchor changes, because an outside move is converted to an offset
    // using the current anchors. With pivot 0 in a parent from -540 to 540, raising the anchor
    // from 0 to 0.5 at offset 10 moves x from -530 to 10.
    Vec2 keep = anchoredPosition();
    anchorMin_ = v;
    Relayout(keep);
    RelayoutChildren(entity());
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Vec2 keep = anchoredPosition();
    anchorMax_ = v;
    Relayout(keep);
    RelayoutChildren(entity());
}

void RectTransform::SetPivot(Vec2 v) {
    // The offset is kept, not the place on screen, so a new pivot can shift the rectangle.
    Vec2 keep = anchoredPosition();
    pivot_ = v;
    Relayout(keep);
    RelayoutChildren(entity());
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Vec2 keep = anchoredPosition();
    sizeDelta_ = v;
    Relayout(keep);
    RelayoutChildren(entity());
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Children need no new layout: their positions are local to this element, and its size is
    // unchanged.
    Relayout(v);
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    Rect r = rect();
    const Mat4& m = transform().localToWorldMatrix();
    // Goes round from the minimum corner: bottom-left, top-left, top-right, bottom-right.
    const Vec2 local[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i)
        corners[i] = Vec3(m * Vec4(local[i], 0, 1));
}

// Bounds the four world corners along the axes, so a 100 x 100 element turned by 45 degrees
// reports about 141 x 141.
Rect RectTransform::screenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (const Vec3& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

} // namespace engine
