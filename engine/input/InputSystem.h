// InputSystem: the world's input devices and the frame's input update (frame step 1).
// Device events are queued from anywhere (the desktop front end, tests, on-screen controls)
// and applied in order during OnInputUpdate, where enabled action maps raise their callbacks.
//
// Pointer coordinates are screen pixels, origin at the bottom left, y up (see Screen). A
// pointer's delta is the motion since the previous update: all moves of
// one update add up and reach actions once, and the delta returns to zero at the next update
// that brings no motion.
//
// UI gate: the primary pointers (mouse left button, pen tip, touches) are handed to the world's
// UiPointerRouter when it has one (press, move, release). Before a press may reach an
// on-screen control, the router and then every registered pointer blocker are asked; a press
// any of them takes (it landed on a UI element that blocks raycasts) stays the UI's, and so
// does its release.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputEventRecord.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class InputActionMap;
class OnScreenControl;

enum class PointerKind : uint8_t { Mouse, Pen, Touch };
enum class MouseButton : uint8_t { Left, Right, Middle };
enum class TouchPhase : uint8_t { Began, Moved, Ended, Cancelled };

struct PointerPress {
    Vec2 position{0, 0};
    PointerKind kind = PointerKind::Mouse;
    int pointerId = -1; // see PointerId
};

// One id space for every pointer: the mouse is -1, the pen -2, a touch its touch id (0 or more).
constexpr int PointerId(PointerKind kind, int touchId = 0) {
    return kind == PointerKind::Mouse ? -1 : kind == PointerKind::Pen ? -2 : touchId;
}

class InputSystem : public WorldSystem {
public:
    // Answers true when the UI takes the press.
    using PointerBlocker = std::function<bool(const PointerPress&)>;

    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current world's system, if it has one yet.
    static InputSystem* Find();

    // Devices: one of each known layout from the start (XR included, though nothing drives it
    // on desktop).
    const std::vector<std::unique_ptr<InputDevice>>& devices() const { return devices_; }
    InputDevice& AddDevice(std::string_view layout, std::string name = {});
    void RemoveDevice(InputDevice& device);
    // A device's usages ("LeftHand"); bindings are resolved again.
    void SetDeviceUsages(InputDevice& device, std::vector<std::string> usages);
    InputDevice* FindDevice(int id) const;
    // By name, else the first of that layout.
    InputDevice* FindDevice(std::string_view nameOrLayout) const;
    // The first control the path names, across devices in order; nullptr when none.
    InputControl* FindControl(std::string_view path) const;
    void FindControls(std::string_view path, std::vector<InputControl*>& out) const;
    // The device on-screen controls of a layout feed, made on first use.
    InputDevice& OnScreenDevice(std::string_view layout);

    // Queued events, applied at the next input update in the order queued.
    void QueueValue(InputControl& control, const Vec4& value);
    void QueueValue(InputControl& control, float value) {
        QueueValue(control, Vec4(value, 0, 0, 0));
    }
    void QueueValue(InputControl& control, const Vec2& value) {
        QueueValue(control, Vec4(value, 0, 0));
    }
    void QueueValue(InputControl& control, const Vec3& value) {
        QueueValue(control, Vec4(value, 0));
    }
    void QueueValue(InputControl& control, const Quat& value) {
        QueueValue(control, Vec4(value.x, value.y, value.z, value.w));
    }
    // The first control the path names; throws ArgumentOutOfRangeError when none.
    template <class V>
    void QueueValue(std::string_view path, const V& value) {
        QueueValue(RequireControl(path), value);
    }
    // "w", "space", "upArrow"... of the first keyboard.
    void QueueKey(std::string_view key, bool down);
    void QueuePointerMove(Vec2 position, PointerKind kind = PointerKind::Mouse);
    void QueuePointerDown(Vec2 position, PointerKind kind = PointerKind::Mouse,
                          MouseButton button = MouseButton::Left);
    void QueuePointerUp(Vec2 position, PointerKind kind = PointerKind::Mouse,
                        MouseButton button = MouseButton::Left);
    void QueueScroll(Vec2 delta);
    void QueueTouch(int touchId, TouchPhase phase, Vec2 position);
    size_t queuedEventCount() const { return queue_.size(); }

    // Recording: the recorder sees every event queued from outside a frame (the front end, a
    // bot, a test), in order; events the game queues itself during a frame are left out, since
    // a replay makes them again. An empty function stops recording.
    using InputRecorder = std::function<void(const InputEventRecord&)>;
    void SetRecorder(InputRecorder recorder) { recorder_ = std::move(recorder); }
    // Queues a recorded event again. Throws ArgumentOutOfRangeError when its control is not
    // there or its fields are out of range.
    void Inject(const InputEventRecord& event);

    // The pointer device used last and its position (the touch's on a touchscreen).
    InputDevice* currentPointer() const { return FindDevice(currentPointer_); }
    Vec2 pointerPosition() const;

    ListenerId AddPointerBlocker(PointerBlocker blocker);
    void RemovePointerBlocker(ListenerId id);
    bool IsPointerBlocked(const PointerPress& press) const;

    // On-screen controls register themselves while enabled.
    void AddOnScreenControl(OnScreenControl& control);
    void RemoveOnScreenControl(OnScreenControl& control);

    // Action maps register themselves while enabled.
    void Register(InputActionMap& map);
    void Unregister(InputActionMap& map);
    // Bindings are resolved again (devices, binding masks changed).
    void RequestResolve();

    void OnInputUpdate() override;
    uint64_t updateCount() const { return updates_; }
    double now() const;

private:
    struct Queued {
        enum class Kind : uint8_t {
            Value,
            PointerMove,
            PointerDown,
            PointerUp,
            Touch
        } kind = Kind::Value;
        int deviceId = 0;
        InputControl* control = nullptr;
        Vec4 value{0, 0, 0, 0};
        PointerKind pointer = PointerKind::Mouse;
        MouseButton button = MouseButton::Left;
        TouchPhase phase = TouchPhase::Began;
        int touchId = 0;
    };
    struct Blocker {
        uint64_t id;
        PointerBlocker fn;
    };

    InputControl& RequireControl(std::string_view path) const;
    InputDevice& PointerDevice(PointerKind kind);
    void Push(const Queued& e);
    void Apply(const Queued& e);
    void ApplyTouch(InputDevice& screen, const Queued& e);
    void MovePointer(InputControl& position, InputControl& delta, Vec2 to);
    void Press(const PointerPress& press);
    void Release(int pointerId, Vec2 position);
    void MovedPointer(int pointerId, Vec2 position);
    void Write(InputControl& control, const Vec4& value, bool force = false);
    void Notify();
    template <class F>
    void ForEachMap(F&& f);
    void FlushMotion();
    void ResolveAll();
    void RebuildMotionList();

    World& world_;
    std::vector<std::unique_ptr<InputDevice>> devices_;
    std::vector<std::unique_ptr<InputDevice>> retired_;
    std::vector<InputControl*> motion_;
    std::vector<Queued> queue_;
    std::vector<Queued> applying_;
    std::vector<InputActionMap*> maps_;
    std::vector<Ref<OnScreenControl>> onScreen_;
    std::vector<Blocker> blockers_;
    InputRecorder recorder_;
    std::vector<int> touchSlots_;    // touch id per slot, -1 when free
    std::vector<double> touchBegan_; // when each slot's touch began
    int primaryTouchSlot_ = -1;
    int nextDeviceId_ = 1;
    int currentPointer_ = 0;
    uint64_t stamp_ = 0;
    uint64_t updates_ = 0;
    uint64_t nextBlockerId_ = 0;
    int notifying_ = 0;
    bool mapsDirty_ = false;
    bool resolvePending_ = false;
};

} // namespace engine
