#include "engine/ui/UiDrawList.h"

#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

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
        GroupState above =
            c->entity().parent() ? CanvasGroup::Effective(*c->entity().parent()) : GroupState{};
        Visit(c->entity(), above, *c);
    }
}

void UiDrawList::Visit(Entity& e, GroupState state, Canvas& root) {
    if (!e.activeInHierarchy()) return;
    for (const auto& comp : e.components()) {
        Component* c = comp.get();
        if (auto* canvas = dynamic_cast<Canvas*>(c);
            canvas && canvas != &root && !canvas->enabled())
            return;
    }
    for (const auto& comp : e.components()) {
        Component* c = comp.get();
        if (auto* rt = dynamic_cast<RectTransform*>(c)) {
            if (rt->alive()) rt->ApplyLayout();
        } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
            if (g->enabled() && g->alive()) g->Apply(state);
        }
    }
    for (const auto& comp : e.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        UiDrawItem item;
        item.graphic = g;
        item.canvas = &root;
        item.group = state;
        if (RectTransform* rt = g->rectTransform()) {
            rt->GetWorldCorners(item.corners);
        } else if (auto r = ElementRect(e)) {
            // No layout of its own: covers its parent's rectangle.
            const Mat4& m = e.transform().localToWorldMatrix();
            const Vec2 local[4] = {
                r->min(), {r->x, r->y + r->height}, r->max(), {r->x + r->width, r->y}};
            for (int i = 0; i < 4; ++i)
                item.corners[i] = Vec3(m * Vec4(local[i], 0, 1));
        } else {
            continue;
        }
        items_.push_back(item);
    }
    for (Entity* child : e.children())
        Visit(*child, state, root);
}

} // namespace engine
