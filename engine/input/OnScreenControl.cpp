/*
 * Ties a screen area to one control of an on-screen device while the component is enabled.
 * Enabling resolves the path to its first matching control and registers with the input system
 * only once that has worked, so a bad path throws before anything is registered. Disabling undoes
 * both the press and the registration.
 */
#include "engine/input/OnScreenControl.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/ControlPath.h"

namespace engine {

bool OnScreenControl::Contains(Vec2 p, Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) return false;
    // On a 1920 x 1080 screen, (960, 540) becomes (0.5, 0.5); the area's edges count as inside.
    const Vec2 f = p / screen;
    return f.x >= areaMin.x && f.x <= areaMax.x && f.y >= areaMin.y && f.y <= areaMax.y;
}

void OnScreenControl::OnEnable() {
    InputSystem& system = world().System<InputSystem>();
    ControlPath path = ControlPath::Parse(controlPath);
    if (path.deviceLayout().empty() || !InputDevice::IsKnownLayout(path.deviceLayout()))
        throw ArgumentOutOfRangeError(
            "On-screen control on \"" + entityName() + "\": \"" + controlPath +
            "\" does not start with a known device layout such as <Gamepad>");
    InputDevice& device = system.OnScreenDevice(path.deviceLayout());
    std::vector<InputControl*> found;
    path.Match(device, found);
    if (found.empty())
        throw ArgumentOutOfRangeError("On-screen control on \"" + entityName() + "\": \"" +
                                      controlPath + "\" names no control of a " + device.layout());
    target_ = found.front();
    deviceId_ = device.id();
    system.AddOnScreenControl(*this);
}

void OnScreenControl::OnDisable() {
    InputSystem* system = world().FindSystem<InputSystem>();
    if (!system) return;
    // Without this zero, a control disabled in mid-press would keep its pressed value.
    if (held_ && target_) system->QueueValue(*target_, 0.0f);
    held_ = false;
    system->RemoveOnScreenControl(*this);
}

// Forgets the target without queueing a release, so a later OnDisable skips that step.
void OnScreenControl::Drop() {
    target_ = nullptr;
    held_ = false;
}

} // namespace engine

HG_COMPONENT(engine::OnScreenControl) {
    t.Field("controlPath", &engine::OnScreenControl::controlPath);
    t.Field("areaMin", &engine::OnScreenControl::areaMin);
    t.Field("areaMax", &engine::OnScreenControl::areaMax);
    t.Field("pressedValue", &engine::OnScreenControl::pressedValue);
}
