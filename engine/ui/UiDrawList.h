// UiDrawList: every visible graphic of the live canvases in draw order (back to front), with
// its corners and the canvas-group state that counts for it. Building it also runs the layout
// pass (canvas placement, then every RectTransform parent first), so the corners are current.
//
// Draw order: root canvases by increasing sort order (ties: the order they were enabled), and
// within a canvas the hierarchy order, depth first: a parent before its children, later siblings
// on top. A graphic is listed when its component is enabled and its entity is active; entities
// under a disabled nested canvas are not.
//
// A control shown pressed (Selectable) scales the corners of its graphics and of those below
// it about its centre, and tints them; presses are still tested against the unscaled shape.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"
#include "engine/ui/CanvasGroup.h"

#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Entity;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr; // the root canvas it draws with
    // Bottom-left, top-left, top-right, bottom-right; screen pixels for screen-space canvases,
    // world positions for world-space ones.
    Vec3 corners[4];
    Rect rect;                   // the same rectangle in the element's own space
    GroupState group;            // multiply the graphic's own alpha by group.alpha
    Color tint = Color::White(); // multiplies the graphic's colour (a pressed control's tint)
};

class UiDrawList {
public:
    UiDrawList();
    // Rebuilds from the given canvases; pointers stay valid until the scene changes.
    void Build(const std::vector<Ref<Canvas>>& canvases);
    const std::vector<UiDrawItem>& items() const { return items_; }
    // Room for this many root canvases at once.
    void ReserveRoots(size_t count) { roots_.reserve(count); }

private:
    // Where a pressed control puts its graphics: p -> scale * p + offset, then tinted.
    struct PressLook {
        float scale = 1;
        Vec3 offset{0, 0, 0};
        Color tint = Color::White();
    };
    void Visit(Entity& e, GroupState state, PressLook press, Canvas& root,
               const std::optional<Rect>& parentRect);

    std::vector<UiDrawItem> items_;
    std::vector<Canvas*> roots_;
};

} // namespace engine
