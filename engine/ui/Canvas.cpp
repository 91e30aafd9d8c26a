/*
 * Sizes a root screen-space canvas from the current screen and places its Transform to match.
 * scale() picks pixels per canvas unit, rect() divides the screen by it, and ApplyLayout() writes
 * the same factor into the Transform, so both must use the same scale for the rectangle to cover
 * the screen. Enabling registers the canvas with the pointer router and lays it out; disabling
 * only unregisters it. Nested and world-space canvases skip this and take their rectangle from
 * their RectTransform.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointerRouter.h"

#include <algorithm>
#include <cmath>

HG_ENUM(engine::Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
HG_ENUM(engine::Canvas::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
HG_ENUM(engine::Canvas::ScreenMatchMode, "MatchWidthOrHeight", "Expand");
HG_COMPONENT(engine::Canvas) {
    using engine::Canvas;
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("sortOrder", &Canvas::sortOrder);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.Field("planeDistance", &Canvas::planeDistance);
    t.Field("scaleMode", &Canvas::scaleMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("screenMatchMode", &Canvas::screenMatchMode);
    t.Field("scaleFactor", &Canvas::scaleFactor);
}

namespace engine {

void Canvas::OnEnable() {
    world().System<UiPointerRouter>().Register(*this);
    ApplyLayout();
}

void Canvas::OnDisable() {
    world().System<UiPointerRouter>().Unregister(*this);
}

float Canvas::ScaleToFit(Vec2 screen, Vec2 reference, float match) {
    // The negated test also catches NaN, and keeps zero sizes out of the divisions and logarithms
    // below.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
    match = std::clamp(match, 0.0f, 1.0f);
    // Blend in log space, so matching halfway between a wide and a tall screen is symmetric.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // A 2160 x 1920 screen on a 1080 x 1920 reference has logs 1 and 0; a match of 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scale() const {
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    float s = scaleFactor;
    if (scaleMode == ScaleMode::ScaleWithScreenSize)
        s = screenMatchMode == ScreenMatchMode::Expand && referenceResolution.x > 0 &&
                    referenceResolution.y > 0
                ? std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y)
                : ScaleToFit(screen, referenceResolution, matchWidthOrHeight);
    // rect() divides by this result, so a zero, negative or non-finite factor, such as Expand
    // gives on a zero-sized screen, becomes 1.
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

// The walk starts at the parent, and disabled canvases do not count, so toggling a canvas above
// can change the answer.
bool Canvas::isRootCanvas() const {
    for (const Entity* e = entity().parent(); e; e = e->parent())
        if (const Canvas* c = e->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Rect Canvas::rect() const {
    if (!drivesLayout()) {
        if (const RectTransform* r = GetComponent<RectTransform>()) {
            return r->rect(); // nested or world-space: laid out like any element
        }
        return {0, 0, 0, 0};
    }
    float s = scale();
    float w = static_cast<float>(Screen::width()) / s, h = static_cast<float>(Screen::height()) / s;
    // With the Transform at the screen's centre, the corner (-w/2, -h/2) lands on pixel (0, 0).
    return {-w * 0.5f, -h * 0.5f, w, h};
}

void Canvas::ApplyLayout() {
    if (!drivesLayout()) return;
    Transform& t = transform();
    Vec3 centre(Screen::width() * 0.5f, Screen::height() * 0.5f, 0);
    float s = scale();
    Vec3 scale3(s, s, s);
    // Divides out the parent's world scale: a wanted 2 under a parent of 4 needs a local 0.5. An
    // axis with zero parent scale takes s undivided.
    if (Transform* p = t.parent()) {
        Vec3 ps = p->lossyScale();
        for (int i = 0; i < 3; ++i)
            scale3[i] = ps[i] != 0 ? s / ps[i] : s;
    }
    // Set only what changed: every set dirties the whole UI tree below.
    auto near = [](const Vec3& a, const Vec3& b) {
        return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-4f)));
    };
    if (!near(t.localScale(), scale3)) t.SetLocalScale(scale3);
    Quat r = t.rotation();
    // q and -q are the same rotation, hence the absolute value of the dot product.
    if (std::abs(std::abs(glm::dot(r, IdentityQuat())) - 1) > 1e-6f) t.SetRotation(IdentityQuat());
    if (!near(t.position(), centre)) t.SetPosition(centre);
}

} // namespace engine
