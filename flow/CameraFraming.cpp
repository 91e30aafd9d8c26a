#include "flow/CameraFraming.h"

#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "flow/CameraFramed.h"

#include <algorithm>
#include <cmath>
#include <limits>

HG_COMPONENT(CameraFraming) {
    t.Field("hudTop", &CameraFraming::hudTop);
    t.Field("hudBottom", &CameraFraming::hudBottom);
    t.Field("sideMargin", &CameraFraming::sideMargin);
    t.Field("bandMargin", &CameraFraming::bandMargin);
}

namespace {
// The closest the camera comes to anything it frames, beyond its near plane.
constexpr float kNearRoom = 1.0f;
} // namespace

int CameraFraming::Insets() {
    return engine::Screen::safeInsetTop() * 65536 + engine::Screen::safeInsetBottom();
}

void CameraFraming::OnCreate() {
    camera_ = GetComponent<engine::Camera>();
    corners_.reserve(512);
    marks_.reserve(64);
}

engine::Rect CameraFraming::FieldRect() const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    float bottom = 0, top = h;
    if (const engine::RectTransform* band = hudTop.Get()) top = band->screenRect().y;
    if (const engine::RectTransform* band = hudBottom.Get()) {
        const engine::Rect r = band->screenRect();
        bottom = r.y + r.height;
    }
    // Whatever the bands, the field stays clear of the screen's safe insets.
    top = std::min(top, h - static_cast<float>(engine::Screen::safeInsetTop()));
    bottom = std::max(bottom, static_cast<float>(engine::Screen::safeInsetBottom()));
    top -= bandMargin * h;
    bottom += bandMargin * h;
    if (top <= bottom) { // bands that leave nothing: use the whole screen
        bottom = 0;
        top = h;
    }
    return {sideMargin * w, bottom, w * (1 - 2 * sideMargin), top - bottom};
}

void CameraFraming::OnUpdate() {
    engine::Transform& t = transform();
    const bool moved = t.position() != fittedPosition_ || t.rotation() != fittedRotation_;
    if (!moved && engine::Screen::width() == fittedWidth_ &&
        engine::Screen::height() == fittedHeight_ && Insets() == fittedInsets_ && CameraFramed::version() == fittedMarks_)
        return;
    Fit();
}

bool CameraFraming::Fit() {
    if (!camera_)
        throw engine::NullReferenceError("CameraFraming on '" + entityName() +
                                         "' has no camera on its entity");
    engine::Transform& t = transform();
    fittedWidth_ = engine::Screen::width();
    fittedHeight_ = engine::Screen::height();
    fittedInsets_ = Insets();
    fittedMarks_ = CameraFramed::version();
    marks_.clear();
    world().activeScene().FindObjectsOfType(marks_);
    corners_.clear();
    for (const CameraFramed* mark : marks_)
        mark->AppendCorners(corners_);
    if (corners_.empty() || fittedWidth_ <= 0 || fittedHeight_ <= 0) {
        fittedPosition_ = t.position();
        fittedRotation_ = t.rotation();
        return false;
    }

    // In the camera's own axes each corner must satisfy lo <= x / z <= hi (and the same for y),
    // where lo and hi are the field's edges as tangents of the view. Solved for the camera's
    // position along its right, up and forward axes with the turn kept: the closest position
    // that fits, centred in whatever room is left.
    const engine::Rect field = FieldRect();
    const float w = static_cast<float>(fittedWidth_), h = static_cast<float>(fittedHeight_);
    const float tanV = std::tan(glm::radians(camera_->fieldOfView) * 0.5f);
    const float tanH = tanV * w / h;
    const float x0 = (2 * field.x / w - 1) * tanH,
                x1 = (2 * (field.x + field.width) / w - 1) * tanH;
    const float y0 = (2 * field.y / h - 1) * tanV,
                y1 = (2 * (field.y + field.height) / h - 1) * tanV;
    const engine::Vec3 right = t.right(), up = t.up(), forward = t.forward();

    constexpr float kInf = std::numeric_limits<float>::infinity();
    float a = -kInf, b = kInf, c = -kInf, d = kInf, nearest = kInf;
    for (const engine::Vec3& p : corners_) {
        const float px = glm::dot(p, right), py = glm::dot(p, up), pz = glm::dot(p, forward);
        a = std::max(a, px - x1 * pz);
        b = std::min(b, px - x0 * pz);
        c = std::max(c, py - y1 * pz);
        d = std::min(d, py - y0 * pz);
        nearest = std::min(nearest, pz);
    }
    float z = std::min((b - a) / (x1 - x0), (d - c) / (y1 - y0));
    z = std::min(z, nearest - camera_->nearClipPlane - kNearRoom);
    const float x = 0.5f * ((a + x1 * z) + (b + x0 * z));
    const float y = 0.5f * ((c + y1 * z) + (d + y0 * z));
    t.SetPosition(right * x + up * y + forward * z);
    fittedPosition_ = t.position();
    fittedRotation_ = t.rotation();
    return true;
}
