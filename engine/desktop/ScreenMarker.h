// A point of the world to be shown at the screen's edge while it is off screen (the enemies'
// off-screen markers): where it is and the marker's colour.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class Canvas;
}

namespace engine::desktop {

struct ScreenMarker {
    Vec3 worldPosition{0, 0, 0};
    Color color{1, 0.25f, 0.2f, 1};
};

// Fills the list with the markers to show this frame (the list comes empty).
using MarkerSource = std::function<void(std::vector<ScreenMarker>&)>;

// Arrow length and the distance of its centre from the screen edge, in canvas units: at the
// reference 1080 x 1920 they are pixels, on other screens they grow and shrink with the UI.
inline constexpr float kMarkerSizeUnits = 64;
inline constexpr float kMarkerInsetUnits = 96;

// Canvas units to pixels for the markers: the scale of the first enabled root screen-space
// canvas in draw order (lowest sort order; ties in the order given), the HUD they sit under.
// With none, the default reference resolution fitted to the screen by its width.
float MarkerScale(const std::vector<Ref<Canvas>>& canvases, Vec2 screenSize);

// Where an off-screen marker goes: the point of the rectangle `inset` pixels inside the screen
// edge along the line from the screen's centre towards the projected point, and the direction
// it points in. False when the point is on screen (nothing to show). `screen` is the camera's
// screen point (z: distance in front; behind the camera counts as off screen, mirrored).
bool PlaceEdgeMarker(Vec3 screen, Vec2 screenSize, float inset, Vec2& place, Vec2& direction);

} // namespace engine::desktop
