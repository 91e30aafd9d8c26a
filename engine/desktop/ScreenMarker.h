// A point of the world to be shown at the screen's edge while it is off screen (the enemies'
// off-screen markers): where it is and the marker's colour.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace engine::desktop {

struct ScreenMarker {
    Vec3 worldPosition{0, 0, 0};
    Color color{1, 0.25f, 0.2f, 1};
};

// Fills the list with the markers to show this frame (the list comes empty).
using MarkerSource = std::function<void(std::vector<ScreenMarker>&)>;

// Where an off-screen marker goes: the point of the rectangle `inset` pixels inside the screen
// edge along the line from the screen's centre towards the projected point, and the direction
// it points in. False when the point is on screen (nothing to show). `screen` is the camera's
// screen point (z: distance in front; behind the camera counts as off screen, mirrored).
bool PlaceEdgeMarker(Vec3 screen, Vec2 screenSize, float inset, Vec2& place, Vec2& direction);

} // namespace engine::desktop
