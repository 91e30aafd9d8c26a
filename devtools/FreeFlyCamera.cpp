/*
 * Borrows the main camera from the game, steers it by hand and gives it back. Switching on saves
 * the local pose and the framing's enabled state, and seeds yaw and pitch; Fly then changes those
 * two angles and rebuilds the rotation from them on each call. Switching off restores through
 * references, so a camera or framing that has gone meanwhile is skipped.
 */
#include "devtools/FreeFlyCamera.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "flow/CameraFraming.h"

#include <algorithm>
#include <cmath>

float FreeFlyCamera::Read(const char* path) const {
    // A control that is not found reads as 0, which lets Fly add and subtract inputs without
    // checking for each device.
    const engine::InputControl* c = world_.System<engine::InputSystem>().FindControl(path);
    return c ? c->value().x : 0.0f;
}

bool FreeFlyCamera::SetActive(bool on) {
    if (on == active_) return true;
    if (on) {
        engine::Camera* camera = engine::Camera::main();
        // Leaves before any state has changed, so a failed switch-on needs no undoing.
        if (!camera) return false;
        camera_ = engine::Ref<engine::Camera>(*camera);
        engine::Transform& t = camera->transform();
        // Local values: put back as they were, not recomputed from world ones.
        savedPosition_ = t.localPosition();
        savedRotation_ = t.localRotation();
        // World angles, because Fly sets a world rotation. Roll is not kept: Fly builds its
        // rotation with 0 there.
        const engine::Vec3 euler = t.eulerAngles();
        pitch_ = euler.x;
        yaw_ = euler.y;
        // Drops the framing of an earlier flight, which would otherwise be restored again if this
        // camera has none.
        framing_ = {};
        if (auto* framing = camera->entity().GetComponent<CameraFraming>()) {
            framing_ = engine::Ref<CameraFraming>(*framing);
            framingWasEnabled_ = framing->enabled();
            framing->SetEnabled(false);
        }
        active_ = true;
        return true;
    }
    active_ = false;
    if (engine::Camera* camera = camera_.Get()) {
        camera->transform().SetLocalPosition(savedPosition_);
        camera->transform().SetLocalRotation(savedRotation_);
    }
    if (CameraFraming* framing = framing_.Get()) framing->SetEnabled(framingWasEnabled_);
    return true;
}

void FreeFlyCamera::Fly(float dt) {
    engine::Camera* camera = camera_.Get();
    if (!active_ || !camera) return;
    auto stick = [](float v) { return std::abs(v) < kStickDeadZone ? 0.0f : v; };
    const engine::InputControl* mouse =
        world_.System<engine::InputSystem>().FindControl("<Mouse>/delta");
    if (mouse && Read("<Mouse>/rightButton") > 0.5f) {
        // Mouse delta is already a distance, so it is not scaled by dt: 100 pixels turn 15
        // degrees. The stick gives a rate and is scaled.
        yaw_ += mouse->value().x * kMouseTurn;
        pitch_ -= mouse->value().y * kMouseTurn;
    }
    const engine::InputControl* look =
        world_.System<engine::InputSystem>().FindControl("<Gamepad>/rightStick");
    if (look) {
        yaw_ += stick(look->value().x) * kStickTurn * dt;
        pitch_ -= stick(look->value().y) * kStickTurn * dt;
    }
    // Stops just short of straight up or down, where the view would tip over.
    pitch_ = std::clamp(pitch_, -89.0f, 89.0f);
    engine::Transform& t = camera->transform();
    const engine::Quat turn = engine::QuatFromEuler({pitch_, yaw_, 0});

    engine::Vec3 move(Read("<Keyboard>/d") - Read("<Keyboard>/a"),
                      Read("<Keyboard>/e") - Read("<Keyboard>/q"),
                      Read("<Keyboard>/w") - Read("<Keyboard>/s"));
    const engine::InputControl* walk =
        world_.System<engine::InputSystem>().FindControl("<Gamepad>/leftStick");
    if (walk) {
        move.x += stick(walk->value().x);
        move.z += stick(walk->value().y);
    }
    move.y += Read("<Gamepad>/rightShoulder") - Read("<Gamepad>/leftShoulder");
    // With shift, full forward and dt = 0.1 this moves 8 * 3 * 0.1 = 2.4 metres along the view
    // direction.
    const float speed = kSpeed * (Read("<Keyboard>/shift") > 0.5f ? kFastFactor : 1.0f);
    const engine::Vec3 step = turn * move * (speed * dt);
    t.SetPositionAndRotation(t.position() + step, turn);
}
