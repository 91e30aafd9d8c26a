#include "engine/ui/UiDrawList.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

UiDrawList::UiDrawList() {
    items_.reserve(512);
    roots_.reserve(16);
}

void UiDrawList::Build(const std::vector<Ref<Canvas>>& canvases) {
    items_.clear();
    roots_.clear();
    for (const Ref<Canvas>& r : canvases) {
        Canvas* c = r.Get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // Insertion keeps equal sort orders in registration order, and allocates nothing.
        roots_.push_back(c);
        for (size_t i = roots_.size() - 1; i > 0 && roots_[i - 1]->sortOrder > c->sortOrder; --i)
            std::swap(roots_[i], roots_[i - 1]);
    }
    for (Canvas* c : roots_) {
        c->ApplyLayout();
        // Groups above the canvas count too.
        Entity* above = c->entity().parent();
        GroupState state = above ? CanvasGroup::Effective(*above) : GroupState{};
        Visit(c->entity(), state, PressLook{}, *c, above ? ElementRect(*above) : std::nullopt);
    }
}

// Parent first, so each element is placed in its parent's fresh rectangle, which is handed down
// rather than looked up again for every element.
void UiDrawList::Visit(Entity& e, GroupState state, PressLook press, Canvas& root,
                       const std::optional<Rect>& parentRect) {
    if (!e.activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    const Selectable* pressed = nullptr;
    for (const auto& comp : e.components()) {
        Component* c = comp.get();
        if (!c->alive()) continue;
        if (auto* r = TypeCast::To<RectTransform>(*c)) {
            rt = r;
        } else if (auto* sel = TypeCast::To<Selectable>(*c)) {
            if (sel->ShowsPressed()) pressed = sel;
        } else if (auto* g = TypeCast::To<CanvasGroup>(*c)) {
            if (g->enabled()) g->Apply(state);
        } else if (auto* canvas = TypeCast::To<Canvas>(*c);
                   canvas && canvas != &root && !canvas->enabled()) {
            return; // a switched-off canvas hides what is under it
        }
    }
    std::optional<Rect> own = parentRect; // a plain entity lends its parent's rectangle
    if (&e == &root.entity() && root.drivesLayout()) {
        own = root.rect();
    } else if (rt) {
        rt->ApplyLayoutIn(parentRect);
        own = rt->RectIn(parentRect);
    }
    if (own && pressed) {
        // About the control's own centre as it stands unpressed, after the presses above it.
        const Vec3 centre = Vec3(e.transform().localToWorldMatrix() * Vec4(own->center(), 0, 1));
        const float s = pressed->pressedScale;
        press.offset += press.scale * (1 - s) * centre;
        press.scale *= s;
        const Color& t = pressed->pressedTint;
        press.tint = {press.tint.r * t.r, press.tint.g * t.g, press.tint.b * t.b,
                      press.tint.a * t.a};
    }
    if (own) {
        const Rect& r = *own;
        const Vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
        bool placed = false;
        UiDrawItem item;
        for (const auto& comp : e.components()) {
            auto* g = TypeCast::To<Graphic>(*comp);
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!placed) {
                const Mat4& m = e.transform().localToWorldMatrix();
                for (int i = 0; i < 4; ++i)
                    item.corners[i] = press.scale * Vec3(m * Vec4(local[i], 0, 1)) + press.offset;
                item.rect = r;
                item.canvas = &root;
                item.group = state;
                item.tint = press.tint;
                placed = true;
            }
            item.graphic = g;
            items_.push_back(item);
        }
    }
    for (Entity* child : e.children())
        Visit(*child, state, press, root, own);
}

} // namespace engine
