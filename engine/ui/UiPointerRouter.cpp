/*
 * Routes pointer input to UI components, using the draw list both for layout and for hit testing.
 * PointerDown raycasts from front to back, finds the nearest handler and stores it in a Press;
 * later moves and the release go to that stored handler instead of searching afresh. Handlers are
 * held as Refs and looked up again after callbacks, since a callback may destroy them.
 */
#include "engine/ui/UiPointerRouter.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeCast.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Canvases and elements place themselves as they come: the screen they met is laid out.
UiPointerRouter::UiPointerRouter()
    : laidOutWidth_(Screen::width()), laidOutHeight_(Screen::height()) {
    canvases_.reserve(16);
    presses_.reserve(16);
}

void UiPointerRouter::Register(Canvas& canvas) {
    // Refs whose canvas is gone are dropped here; a canvas already listed keeps its place, which
    // decides ties in sort order.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(canvas)) == canvases_.end())
        canvases_.emplace_back(canvas);
}

void UiPointerRouter::ReserveCanvases(size_t count) {
    canvases_.reserve(canvases_.capacity() + count);
    // Any registered canvas may be a root, so the draw list needs equal room.
    drawList_.ReserveRoots(canvases_.capacity());
}

void UiPointerRouter::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

const std::vector<UiDrawItem>& UiPointerRouter::BuildDrawList() {
    // OnRender compares against this size, so each build has to record it.
    laidOutWidth_ = Screen::width();
    laidOutHeight_ = Screen::height();
    drawList_.Build(canvases_);
    return drawList_.items();
}

void UiPointerRouter::OnRender() {
    if (Screen::width() != laidOutWidth_ || Screen::height() != laidOutHeight_) BuildDrawList();
}

Component* FindPointerHandler(const Entity& entity) {
    // Disabled handlers are passed over, so a press on one can reach a handler further up.
    for (const Entity* e = &entity; e; e = e->parent())
        for (const auto& c : e->components())
            if (TypeCast::Is<PointerHandler>(*c) && c->isActiveAndEnabled() && c->alive())
                return c.get();
    return nullptr;
}

bool UiPointerRouter::Contains(const UiDrawItem& item, Vec2 p) {
    const Graphic& g = *item.graphic;
    const Rect& r = item.rect;
    if (!(r.width > 0) || !(r.height > 0)) return false;
    // Cast along +z through the screen point into the element's plane, in its own space, so
    // rotated, scaled and mirrored elements are tested exactly.
    const Mat4& toWorld = g.transform().localToWorldMatrix();
    // An element scaled to nothing has no usable inverse.
    if (std::abs(glm::determinant(toWorld)) < 1e-20f) return false;
    Mat4 toLocal = glm::inverse(toWorld);
    Vec3 origin = Vec3(toLocal * Vec4(p, -1, 1));
    Vec3 dir = Vec3(toLocal * Vec4(0, 0, 1, 0));
    // Measured against the length of `dir`, so the element's scale does not sway the test.
    if (std::abs(dir.z) < 1e-5f * glm::length(dir)) return false; // seen (nearly) edge-on
    // For an untransformed element origin.z is -1 and dir.z is 1, so t is 1 and the hit lies on z
    // = 0.
    float t = -origin.z / dir.z;
    Vec3 hit = origin + dir * t;
    return r.Contains(Vec2(hit));
}

Graphic* UiPointerRouter::Raycast(Vec2 screenPos) {
    const auto& items = BuildDrawList();
    // The last item is drawn on top, so the search runs backwards; the test before the decrement
    // also copes with an empty list.
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        // A graphic skipped here lets the press through to whatever lies beneath it.
        if (!item.graphic->raycastTarget || !item.group.blocksRaycasts) continue;
        if (!item.canvas->isScreenSpace()) continue; // world-space canvases take no presses
        if (Contains(item, screenPos)) return item.graphic;
    }
    return nullptr;
}

// Reuses a released entry before growing the list. Growing can move the entries, so the returned
// reference must not be used after a callback that might start another press.
UiPointerRouter::Press& UiPointerRouter::Slot(int id) {
    if (Press* p = Find(id)) return *p;
    for (Press& p : presses_)
        if (!p.down) {
            p = Press{};
            p.id = id;
            return p;
        }
    presses_.push_back(Press{});
    presses_.back().id = id;
    return presses_.back();
}

UiPointerRouter::Press* UiPointerRouter::Find(int id) {
    for (Press& p : presses_)
        if (p.id == id && p.down) return &p;
    return nullptr;
}

const UiPointerRouter::Press* UiPointerRouter::Find(int id) const {
    for (const Press& p : presses_)
        if (p.id == id && p.down) return &p;
    return nullptr;
}

bool UiPointerRouter::PointerDown(int pointerId, Vec2 screenPos) {
    Press& p = Slot(pointerId); // a press without a release before it starts over
    p.down = true;
    p.pressPosition = p.lastPosition = screenPos;
    p.handler.Reset();
    Graphic* hit = Raycast(screenPos);
    // A graphic without a handler still takes the press, so a plain panel shields the game behind
    // it.
    p.taken = hit != nullptr;
    if (!hit) return false;
    if (Component* h = FindPointerHandler(hit->entity())) {
        p.handler = Ref<Component>(h);
        PointerEvent e{pointerId, screenPos, screenPos, {0, 0}};
        Guarded([&] { TypeCast::To<PointerHandler>(*h)->OnPointerDown(e); });
    }
    return true;
}

void UiPointerRouter::PointerMove(int pointerId, Vec2 screenPos) {
    Press* p = Find(pointerId);
    if (!p) return;
    PointerEvent e{pointerId, screenPos, p->pressPosition, screenPos - p->lastPosition};
    // Updated after the event has taken its movement from the old position, and before the handler
    // runs: going from x = 10 to 14 reports 4.
    p->lastPosition = screenPos;
    if (!p->taken) return;
    if (Component* h = p->handler.Get(); h && h->isActiveAndEnabled())
        Guarded([&] { TypeCast::To<PointerHandler>(*h)->OnDrag(e); });
}

bool UiPointerRouter::PointerUp(int pointerId, Vec2 screenPos) {
    Press* p = Find(pointerId);
    if (!p) return false;
    // The press ends before any callback runs, so its slot is free for reuse; the handler lives on
    // in a local Ref.
    p->down = false;
    if (!p->taken) return false;
    PointerEvent e{pointerId, screenPos, p->pressPosition, screenPos - p->lastPosition};
    Ref<Component> handler = p->handler;
    p->handler.Reset();
    Component* h = handler.Get();
    if (!h) return true;
    // Unlike a drag, the release also reaches a handler that has since been disabled.
    Guarded([&] { TypeCast::To<PointerHandler>(*h)->OnPointerUp(e); });
    // The up step may have changed the UI: look again.
    h = handler.Get();
    if (!h) return true;
    Graphic* over = Raycast(screenPos);
    // FindPointerHandler ignores disabled handlers, so one switched off by its own release gets no
    // click.
    if (over && FindPointerHandler(over->entity()) == h)
        Guarded([&] { TypeCast::To<PointerHandler>(*h)->OnPointerClick(e); });
    return true;
}

bool UiPointerRouter::IsPointerTaken(int pointerId) const {
    // Find matches held pointers only, so this turns false as soon as the release begins.
    const Press* p = Find(pointerId);
    return p && p->taken;
}

} // namespace engine
