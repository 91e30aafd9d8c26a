// UiPointerRouter: the world's UI pointer handling. The input system hands it every pointer
// press, move and release (screen pixels, origin bottom-left); it answers whether the UI took
// the press, and only presses it did not take should reach the game's input.
//
// A press goes to the topmost graphic under the point that is a raycast target, is drawn (its
// component enabled, its entity active, under a live screen-space canvas) and whose canvas
// groups all block raycasts; the nearest pointer handler on it or above it (a button, a slider)
// receives the press. A release over the same handler clicks it. A pointer whose press the UI
// took stays the UI's until it is released, wherever it moves.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine {

class Canvas;
class Component;
class Graphic;

class UiPointerRouter : public WorldSystem {
public:
    UiPointerRouter();

    // Canvases join while they are enabled.
    void Register(Canvas& canvas);
    // Room for `count` more canvases at once (a pool of effects that shows them a few at a
    // time), so that enabling them later allocates nothing.
    void ReserveCanvases(size_t count);
    void Unregister(Canvas& canvas);
    const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }

    // Lays the UI out and lists what to draw, back to front. Whatever draws calls it (the
    // renderer, once per drawn frame) and so does every press; a frame nothing draws builds
    // nothing.
    const std::vector<UiDrawItem>& BuildDrawList();
    const std::vector<UiDrawItem>& drawList() const { return drawList_.items(); }

    // The graphic a press at this point would land on, or null.
    Graphic* Raycast(Vec2 screenPos);
    // Would the UI take a press at this point?
    bool BlocksPointer(Vec2 screenPos) { return Raycast(screenPos) != nullptr; }

    // True when the UI took the press (the game should not see it).
    bool PointerDown(int pointerId, Vec2 screenPos);
    void PointerMove(int pointerId, Vec2 screenPos);
    // True when that pointer's press had been taken by the UI.
    bool PointerUp(int pointerId, Vec2 screenPos);
    // The pointer is down and its press was taken by the UI.
    bool IsPointerTaken(int pointerId) const;

    // Lays the UI out again only when the screen changed size since the last pass: every other
    // change of a rectangle places the elements it moves at once.
    void OnRender() override;

private:
    struct Press {
        int id = 0;
        bool down = false;
        bool taken = false;
        Ref<Component> handler;
        Vec2 pressPosition{0, 0};
        Vec2 lastPosition{0, 0};
    };
    Press& Slot(int id);
    Press* Find(int id);
    const Press* Find(int id) const;
    static bool Contains(const UiDrawItem& item, Vec2 screenPos);

    std::vector<Ref<Canvas>> canvases_;
    UiDrawList drawList_;
    std::vector<Press> presses_;
    int laidOutWidth_, laidOutHeight_;
};

// The nearest live pointer handler on `entity` or above it (null when none).
Component* FindPointerHandler(const Entity& entity);

} // namespace engine
