/*
 * Finds the pixel scale of edge markers from the canvases, and places a marker by running a ray
 * from the screen's centre to an inset rectangle; both work from their arguments alone.
 */
#include "engine/desktop/ScreenMarker.h"

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

float MarkerScale(const std::vector<Ref<Canvas>>& canvases, Vec2 size) {
    const Canvas* first = nullptr;
    for (const Ref<Canvas>& ref : canvases) {
        const Canvas* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || !c->drivesLayout()) continue;
        if (!first || c->sortOrder < first->sortOrder) first = c;
    }
    if (first) return first->scale();
    // The canvases' default reference resolution.
    return Canvas::ScaleToFit(size, Vec2(1080, 1920), 0);
}

bool PlaceEdgeMarker(Vec3 screen, Vec2 size, float inset, Vec2& place, Vec2& direction) {
    const bool behind = screen.z <= 0;
    Vec2 p{screen.x, screen.y};
    if (!behind && p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y) return false;
    const Vec2 centre = size * 0.5f;
    Vec2 d = p - centre;
    // Behind the camera the projection flips; point the other way.
    if (behind) d = -d;
    // Dead centre behind the camera gives no direction, and normalising zero would yield NaN.
    if (glm::length(d) < 1e-4f) d = Vec2(0, -1);
    direction = glm::normalize(d);
    // At least 1, so a large inset can't turn the rectangle inside out.
    const Vec2 half = glm::max(centre - Vec2(inset), Vec2(1));
    float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f;
    float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f;
    // The nearer side stops the ray: size 1080 x 1920, inset 96, direction (0.6, 0.8) give half
    // (444, 864), tx 740, ty 1080, place (984, 1552).
    place = centre + direction * std::min(tx, ty);
    return true;
}

} // namespace engine::desktop
