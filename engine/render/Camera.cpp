/*
 * Registers the camera's fields, lists enabled cameras in the world's RenderRegistry, and converts
 * points between world, viewport and screen. The conversions build on each other: pixelRect gives
 * aspect, aspect shapes the view, and screen points pass through viewport points on the way to or
 * from the world. The viewport formulas repeat the projection's geometry without using its matrix,
 * so a change to one must be made in the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

HG_ENUM(engine::Camera::ClearFlags, "SolidColor", "Depth", "Nothing");
HG_COMPONENT(engine::Camera) {
    using engine::Camera;
    // viewOffset is the one public data member not registered here.
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("rect", &Camera::rect);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
}

namespace engine {

void Camera::OnEnable() {
    world().System<RenderRegistry>().Add(*this);
}
void Camera::OnDisable() {
    world().System<RenderRegistry>().Remove(*this);
}

Camera* Camera::main() {
    World* w = World::TryCurrent();
    if (!w) return nullptr;
    RenderRegistry* registry = w->FindSystem<RenderRegistry>();
    if (!registry) return nullptr;
    // The registry's order decides between several matching cameras. A reference may no longer
    // resolve, hence the null test.
    for (const Ref<Camera>& c : registry->cameras())
        if (Camera* cam = c.Get();
            cam && cam->isActiveAndEnabled() && cam->entity().CompareTag("MainCamera"))
            return cam;
    return nullptr;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Only the part of the normalised rect that lies on the screen counts.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // With x = -0.25 and width = 0.5 on an 800-pixel screen, the edges clamp to 0 and 0.25,
    // leaving pixels 0 to 200. A rect wholly off the screen gets zero size.
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
          y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // An empty rect gives 1, which avoids a division by zero here and in the formulas that divide
    // by the aspect.
    return p.height > 0 && p.width > 0 ? p.width / p.height : 1.0f;
}

Vec3 Camera::viewPosition() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * viewOffset;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so the entity's scale does not affect the view.
    Mat4 cameraToWorld = glm::translate(Mat4(1.0f), viewPosition()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                               orthographicSize, nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

// With a 90 degree field of view, halfH is 1, so a point 2 up and 4 ahead gets y = (2 / 4 + 1) / 2
// = 0.75. Behind the camera z is negative and x and y come out mirrored, so check z before using
// them.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec3 view = Vec3(worldToCameraMatrix() * Vec4(world, 1));
    float a = aspect();
    if (orthographic) {
        float halfH = orthographicSize, halfW = orthographicSize * a;
        return {(view.x / halfW + 1) * 0.5f, (view.y / halfH + 1) * 0.5f, view.z};
    }
    float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
    float halfW = halfH * a;
    // A point in the camera's own plane has no projection; keep it finite.
    float z = std::abs(view.z) < 1e-7f ? (view.z < 0 ? -1e-7f : 1e-7f) : view.z;
    return {(view.x / (z * halfW) + 1) * 0.5f, (view.y / (z * halfH) + 1) * 0.5f, view.z};
}

// Undoes WorldToViewportPoint at depth viewport.z: y = 0.75 at depth 4 gives 0.5 * 1 * 4 = 2 up
// again. In perspective, depth 0 gives viewPosition() for any x and y.
Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    float a = aspect();
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * a, ny * orthographicSize, viewport.z};
    } else {
        float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = {nx * halfH * a * viewport.z, ny * halfH * viewport.z, viewport.z};
    }
    return viewPosition() + transform().rotation() * view;
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    Rect p = pixelRect();
    // An empty rect yields 0 instead of dividing by zero.
    return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0,
            s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    // The ray starts on the near plane, so distances along it are not measured from
    // viewPosition().
    Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are all parallel to forward; perspective rays spread from the eye through
    // the point at depth 1.
    Vec3 dir = orthographic ? transform().forward()
                            : ViewportToWorldPoint({viewport.x, viewport.y, 1}) - viewPosition();
    float len = glm::length(dir);
    return {nearPoint, len > 0 ? dir / len : transform().forward()};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace engine
