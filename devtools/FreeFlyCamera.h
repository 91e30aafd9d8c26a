// FreeFlyCamera: the developer's own view of the field. While on it flies the main camera with
// the keyboard (W A S D to move, Q E down and up, shift faster), the mouse (turn while the right
// button is held) or a gamepad (left stick moves, right stick turns, shoulders down and up), and
// holds the camera's framing off; switching it off puts the camera back exactly where the game
// had it and lets the framing go on. Speeds are the developer's, not the game's.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class InputSystem;
class World;
} // namespace engine
class CameraFraming;

class FreeFlyCamera {
public:
    static constexpr float kSpeed = 8.0f;          // metres per second
    static constexpr float kFastFactor = 3.0f;     // with shift held
    static constexpr float kMouseTurn = 0.15f;     // degrees per pixel
    static constexpr float kStickTurn = 90.0f;     // degrees per second at full tilt
    static constexpr float kStickDeadZone = 0.15f; // sticks at rest read a little

    explicit FreeFlyCamera(engine::World& world) : world_(world) {}

    bool active() const { return active_; }
    // Switches on (keeping the game's pose) or off (restoring it). False without a main camera.
    bool SetActive(bool on);
    // One frame of flying, `dt` real seconds; call before the world's frame.
    void Fly(float dt);

private:
    float Read(const char* path) const;

    engine::World& world_;
    bool active_ = false;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<CameraFraming> framing_;
    bool framingWasEnabled_ = false;
    engine::Vec3 savedPosition_{0, 0, 0};
    engine::Quat savedRotation_{1, 0, 0, 0};
    float yaw_ = 0, pitch_ = 0; // degrees
};
