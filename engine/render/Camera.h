// Camera: a view of the world from its entity, looking along the entity's forward axis (+z)
// with +y up. Perspective (vertical field of view) or orthographic (half-height in world units).
// Conversions between world, viewport (0..1 across the camera's rect, origin bottom-left) and
// screen (pixels, origin bottom-left) points; the z of a screen or viewport point is its distance
// in front of the camera along the view axis.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

#include <cstdint>

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view height, world units
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor = Color::Black();
    Rect rect{0, 0, 1, 1}; // normalised part of the screen the camera draws into
    float depth = 0;       // cameras draw in increasing depth
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Shifts the view along the camera's own axes without moving its transform (a shake):
    // whatever places the camera keeps seeing its pose, while the view and every conversion
    // below see the shifted one.
    Vec3 viewOffset{0, 0, 0};

    // The first enabled camera tagged "MainCamera" in the current world, or null.
    static Camera* main();

    // The pixels the camera covers.
    Rect pixelRect() const;
    float aspect() const;

    // Where the view is from: the transform's position shifted by viewOffset.
    Vec3 viewPosition() const;
    // World to camera space (x right, y up, z forward).
    Mat4 worldToCameraMatrix() const;
    // Camera space to clip space (OpenGL depth range -1..1).
    Mat4 projectionMatrix() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point, as a unit direction.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
