/*
 * Turns queued device events into control values and action callbacks, once per input update. The
 * Queue functions and Inject check their input and end in Push. OnInputUpdate later applies the
 * waiting events in order, writing controls on their devices and notifying the registered action
 * maps after each plain write. Motion is gathered in pending values instead and delivered by one
 * FlushMotion after the last event. Callbacks may change maps and devices while the maps are being
 * walked, so the notifying_ depth holds back list clean-up, re-resolving and the freeing of
 * removed devices until the outermost walk ends. Pointer presses also go to the UI, then the
 * blockers, then the on-screen controls.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Errors.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/OnScreenControl.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiPointerRouter.h"

#include <algorithm>

namespace engine {

namespace {
// The order counts: these devices get ids 1 to 7 in this order, and path searches try devices in
// the same order.
const char* const kDefaultLayouts[] = {"Keyboard", "Mouse",    "Pen",         "Touchscreen",
                                       "Gamepad",  "Joystick", "XRController"};
// Starting capacity of both event buffers, not a limit on how many events may wait.
constexpr size_t kQueueReserve = 256;
// A touch is a tap when it ends this soon and this near (pixels) where it began.
constexpr double kTapTime = 0.2;
// Both limits are inclusive: a touch that ends 0.15 seconds later, 3 pixels right and 4 up of its
// start, is at distance 5 and still a tap.
constexpr float kTapRadius = 5;
} // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    queue_.reserve(kQueueReserve);
    applying_.reserve(kQueueReserve);
    maps_.reserve(16);
    onScreen_.reserve(8);
    // -1 marks a free slot, which cannot clash with a touch because QueueTouch refuses negative
    // ids.
    touchSlots_.assign(InputDevice::kTouchCount, -1);
    touchBegan_.assign(InputDevice::kTouchCount, 0.0);
    for (const char* layout : kDefaultLayouts)
        AddDevice(layout);
}

InputSystem::~InputSystem() {
    // An entry is null when its map was unregistered during a walk that has not yet tidied the
    // list.
    for (InputActionMap* m : maps_)
        if (m) m->Detach();
}

InputSystem* InputSystem::Find() {
    World* w = World::TryCurrent();
    return w ? w->FindSystem<InputSystem>() : nullptr;
}

double InputSystem::now() const {
    return world_.time().unscaledTime;
}

// ---- devices ------------------------------------------------------------------------------

InputDevice& InputSystem::AddDevice(std::string_view layout, std::string name) {
    // Ids count up and are not handed out twice, so an old event cannot hit a newer device. They
    // start at 1, which leaves 0 in currentPointer_ to mean that no pointer has been used.
    const int id = nextDeviceId_++;
    if (name.empty()) {
        std::string base = InputDevice::CanonicalLayout(layout);
        int same = 0;
        for (const auto& d : devices_)
            if (d->layout() == base) ++same;
        // The first device of a layout takes the plain name; with one Gamepad present the next
        // becomes "Gamepad1", with two "Gamepad2".
        name = same == 0 ? base : base + std::to_string(same);
    }
    devices_.push_back(InputDevice::Create(layout, id, std::move(name)));
    RebuildMotionList();
    RequestResolve();
    // The list holds owning pointers, so this reference survives later growth of the vector.
    return *devices_.back();
}

// Outside a map walk the device is freed before this returns, so the caller must not use its
// reference or its controls afterwards. During a walk it lives on in retired_ until the walk ends.
void InputSystem::RemoveDevice(InputDevice& device) {
    auto it = std::find_if(devices_.begin(), devices_.end(),
                           [&](const auto& d) { return d.get() == &device; });
    if (it == devices_.end()) return;
    const int id = device.id();
    // Events already swapped into applying_ are not touched here; Apply drops them when it no
    // longer finds the device id.
    std::erase_if(queue_, [id](const Queued& e) { return e.deviceId == id; });
    if (currentPointer_ == id) currentPointer_ = 0;
    for (auto& c : onScreen_)
        if (OnScreenControl* o = c.Get(); o && o->deviceId_ == id) o->Drop();
    // Kept alive until no map points at its controls any more.
    retired_.push_back(std::move(*it));
    devices_.erase(it);
    // The motion list holds bare control pointers, so it must lose this device's controls before
    // RequestResolve, which may free them at once.
    RebuildMotionList();
    RequestResolve();
}

void InputSystem::SetDeviceUsages(InputDevice& device, std::vector<std::string> usages) {
    device.SetUsages(std::move(usages));
    RequestResolve();
}

InputDevice* InputSystem::FindDevice(int id) const {
    for (const auto& d : devices_)
        if (d->id() == id) return d.get();
    return nullptr;
}

InputDevice* InputSystem::FindDevice(std::string_view nameOrLayout) const {
    // An exact name wins and may be that of a virtual device. The layout pass skips virtual ones,
    // so asking for "Gamepad" does not return the device that on-screen controls feed.
    for (const auto& d : devices_)
        if (InputNameEquals(d->name(), nameOrLayout)) return d.get();
    for (const auto& d : devices_)
        if (d->IsA(nameOrLayout) && !d->isVirtual()) return d.get();
    return nullptr;
}

void InputSystem::FindControls(std::string_view path, std::vector<InputControl*>& out) const {
    ControlPath p = ControlPath::Parse(path);
    // Matches from one device after another are gathered in out, which is not emptied first.
    for (const auto& d : devices_)
        p.Match(*d, out);
}

InputControl* InputSystem::FindControl(std::string_view path) const {
    ControlPath p = ControlPath::Parse(path);
    std::vector<InputControl*> found;
    for (const auto& d : devices_) {
        p.Match(*d, found);
        // Stops at the first device with a match, so an earlier device wins over a later one.
        // Virtual devices are searched too.
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

InputControl& InputSystem::RequireControl(std::string_view path) const {
    InputControl* c = FindControl(path);
    if (!c) throw ArgumentOutOfRangeError("No input control matches \"" + std::string(path) + "\"");
    return *c;
}

InputDevice& InputSystem::OnScreenDevice(std::string_view layout) {
    for (const auto& d : devices_)
        if (d->isVirtual() && InputNameEquals(d->layout(), layout)) return *d;
    InputDevice& d = AddDevice(layout, "OnScreen" + InputDevice::CanonicalLayout(layout));
    // The flag is what the search above looks for on the next call, so that controls of one layout
    // share a device.
    d.SetVirtual(true);
    return d;
}

// Collects the controls FlushMotion has to deliver and reset. It must run whenever a device is
// added or removed, since the list borrows pointers from the devices.
void InputSystem::RebuildMotionList() {
    motion_.clear();
    for (const auto& d : devices_)
        for (InputControl* c : d->allControls())
            if (c->accumulates()) motion_.push_back(c);
}

// ---- queueing -----------------------------------------------------------------------------

void InputSystem::Push(const Queued& e) {
    // A record's kind is the queued event's kind.
    static_assert(
        static_cast<int>(Queued::Kind::Value) == static_cast<int>(InputEventRecord::Kind::Value) &&
        static_cast<int>(Queued::Kind::Touch) == static_cast<int>(InputEventRecord::Kind::Touch));
    queue_.push_back(e);
    // Only events from outside a frame are recorded; those queued by game code during a frame
    // would arise again on replay and be doubled.
    if (recorder_ && !world_.inFrame()) {
        InputEventRecord r;
        // The assertions above compare only the first and last kinds, so the kinds between them
        // must keep the same order in both enums.
        r.kind = static_cast<InputEventRecord::Kind>(e.kind);
        // Stored as a path because a pointer would mean nothing in a later run; Inject looks the
        // control up again.
        if (e.control) r.control = e.control->path();
        r.value = e.value;
        r.pointer = e.pointer;
        r.button = e.button;
        r.phase = e.phase;
        r.touchId = e.touchId;
        recorder_(r);
    }
}

void InputSystem::Inject(const InputEventRecord& r) {
    const Vec2 at(r.value.x, r.value.y);
    // Recorded enum fields may hold any byte, so each is compared with the last enumerator before
    // use. Negative touch ids are left to QueueTouch, which throws the same error type.
    auto check = [](bool ok, const char* what) {
        if (!ok) throw ArgumentOutOfRangeError(std::string("Recorded input has a bad ") + what);
    };
    switch (r.kind) {
    case InputEventRecord::Kind::Value:
        return QueueValue(RequireControl(r.control), r.value);
    case InputEventRecord::Kind::Touch:
        check(r.phase <= TouchPhase::Cancelled, "touch phase");
        return QueueTouch(r.touchId, r.phase, at);
    case InputEventRecord::Kind::PointerMove:
    case InputEventRecord::Kind::PointerDown:
    case InputEventRecord::Kind::PointerUp:
        check(r.pointer <= PointerKind::Touch, "pointer kind");
        check(r.button <= MouseButton::Middle, "mouse button");
        if (r.kind == InputEventRecord::Kind::PointerMove) return QueuePointerMove(at, r.pointer);
        if (r.kind == InputEventRecord::Kind::PointerDown)
            return QueuePointerDown(at, r.pointer, r.button);
        return QueuePointerUp(at, r.pointer, r.button);
    }
    // Reached only for a kind outside the enum, since each case above returns; it therefore throws
    // every time.
    check(false, "event kind");
}

void InputSystem::QueueValue(InputControl& control, const Vec4& value) {
    Queued e;
    e.kind = Queued::Kind::Value;
    // The id is kept beside the control pointer so that Apply can tell whether the device is still
    // there before it follows the pointer.
    e.deviceId = control.device().id();
    e.control = &control;
    e.value = value;
    Push(e);
}

void InputSystem::QueueKey(std::string_view key, bool down) {
    InputDevice* keyboard = FindDevice("Keyboard");
    if (!keyboard) throw InvalidOperationError("No keyboard is present");
    InputControl* c = keyboard->FindControl(key);
    // A keyboard control that is not of the Key layout is refused as well as an unknown name.
    if (!c || !c->IsLayout("Key"))
        throw ArgumentOutOfRangeError("The keyboard has no key \"" + std::string(key) + "\"");
    QueueValue(*c, down ? 1.0f : 0.0f);
}

// Called while queueing, so a missing device throws to the caller and not later during the update.
InputDevice& InputSystem::PointerDevice(PointerKind kind) {
    const char* layout = kind == PointerKind::Mouse ? "Mouse"
                         : kind == PointerKind::Pen ? "Pen"
                                                    : "Touchscreen";
    InputDevice* d = FindDevice(layout);
    if (!d) throw InvalidOperationError(std::string("No ") + layout + " is present");
    return *d;
}

void InputSystem::QueuePointerMove(Vec2 position, PointerKind kind) {
    // A touch used as a plain pointer becomes touch 0, so it shares its slot and state with a real
    // touch of that id.
    if (kind == PointerKind::Touch) return QueueTouch(0, TouchPhase::Moved, position);
    Queued e;
    e.kind = Queued::Kind::PointerMove;
    e.deviceId = PointerDevice(kind).id();
    e.pointer = kind;
    e.value = Vec4(position, 0, 0);
    Push(e);
}

void InputSystem::QueuePointerDown(Vec2 position, PointerKind kind, MouseButton button) {
    if (kind == PointerKind::Touch) return QueueTouch(0, TouchPhase::Began, position);
    Queued e;
    e.kind = Queued::Kind::PointerDown;
    e.deviceId = PointerDevice(kind).id();
    e.pointer = kind;
    e.button = button;
    e.value = Vec4(position, 0, 0);
    Push(e);
}

void InputSystem::QueuePointerUp(Vec2 position, PointerKind kind, MouseButton button) {
    if (kind == PointerKind::Touch) return QueueTouch(0, TouchPhase::Ended, position);
    Queued e;
    e.kind = Queued::Kind::PointerUp;
    e.deviceId = PointerDevice(kind).id();
    e.pointer = kind;
    e.button = button;
    e.value = Vec4(position, 0, 0);
    Push(e);
}

void InputSystem::QueueScroll(Vec2 delta) {
    QueueValue(PointerDevice(PointerKind::Mouse).Control("scroll"), delta);
}

void InputSystem::QueueTouch(int touchId, TouchPhase phase, Vec2 position) {
    if (touchId < 0)
        throw ArgumentOutOfRangeError("Touch ids are 0 or more, got " + std::to_string(touchId));
    Queued e;
    e.kind = Queued::Kind::Touch;
    e.deviceId = PointerDevice(PointerKind::Touch).id();
    e.pointer = PointerKind::Touch;
    e.phase = phase;
    e.touchId = touchId;
    e.value = Vec4(position, 0, 0);
    Push(e);
}

// ---- pointer and UI gate ------------------------------------------------------------------

Vec2 InputSystem::pointerPosition() const {
    // Gives the origin when no pointer has been used yet, when the last one was removed, or when
    // it has no position control.
    if (InputDevice* d = currentPointer())
        if (InputControl* p = d->FindControl("position")) return Vec2(p->value());
    return Vec2(0, 0);
}

ListenerId InputSystem::AddPointerBlocker(PointerBlocker blocker) {
    // Ids start at 1 and are not reused, so removing with a stale id does nothing.
    blockers_.push_back({++nextBlockerId_, std::move(blocker)});
    return ListenerId{nextBlockerId_};
}

void InputSystem::RemovePointerBlocker(ListenerId id) {
    std::erase_if(blockers_, [&](const Blocker& b) { return b.id == id.value; });
}

// Asks in order of registration and stops at the first that takes the press, so later blockers may
// not hear of it.
bool InputSystem::IsPointerBlocked(const PointerPress& press) const {
    for (const Blocker& b : blockers_) {
        bool taken = false;
        Guarded([&] { taken = b.fn(press); });
        if (taken) return true;
    }
    return false;
}

// Slots are reused rather than erased, so a walk over them survives changes made by callbacks.
void InputSystem::AddOnScreenControl(OnScreenControl& control) {
    // Adding a control twice has no effect.
    for (const auto& c : onScreen_)
        if (c.Get() == &control) return;
    for (auto& c : onScreen_)
        if (!c) {
            c = Ref<OnScreenControl>(control);
            return;
        }
    onScreen_.push_back(Ref<OnScreenControl>(control));
}

void InputSystem::RemoveOnScreenControl(OnScreenControl& control) {
    // The slot is emptied but kept, so indexes in a running Press or Release stay valid.
    for (auto& c : onScreen_)
        if (c.Get() == &control) c.Reset();
}

void InputSystem::Press(const PointerPress& press) {
    bool taken = false;
    if (UiPointerRouter* ui = world_.FindSystem<UiPointerRouter>())
        taken = ui->PointerDown(press.pointerId, press.position);
    // When the UI has taken the press, the blockers are not asked at all.
    if (taken || IsPointerBlocked(press)) return;
    // The first on-screen control under the press takes it.
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Walks by index because the Write below can run callbacks that add controls and move the
    // vector's storage. A control already held is passed over, so a second finger on it falls
    // through to the next one beneath.
    for (size_t i = 0; i < onScreen_.size(); ++i) {
        OnScreenControl* c = onScreen_[i].Get();
        if (!c || !c->isActiveAndEnabled() || c->held_ || !c->Contains(press.position, screen))
            continue;
        InputControl* target = c->Target();
        if (!target) continue;
        // Marked as held before the write, so callbacks raised by it already see the control as
        // taken.
        c->held_ = true;
        c->heldPointer_ = press.pointerId;
        // Written directly and not queued, so actions see it within the same update as the press.
        Write(*target, Vec4(c->pressedValue, 0, 0, 0));
        return;
    }
}

void InputSystem::MovedPointer(int pointerId, Vec2 position) {
    if (UiPointerRouter* ui = world_.FindSystem<UiPointerRouter>())
        ui->PointerMove(pointerId, position);
}

void InputSystem::Release(int pointerId, Vec2 position) {
    // The UI hears of the release whether or not it took the press.
    if (UiPointerRouter* ui = world_.FindSystem<UiPointerRouter>())
        ui->PointerUp(pointerId, position);
    for (size_t i = 0; i < onScreen_.size(); ++i) {
        OnScreenControl* c = onScreen_[i].Get();
        if (!c || !c->held_ || c->heldPointer_ != pointerId) continue;
        // Cleared before the target is looked up, so a control whose target has gone is still let
        // go.
        c->held_ = false;
        if (InputControl* target = c->Target()) Write(*target, Vec4(0, 0, 0, 0));
    }
}

// ---- maps ---------------------------------------------------------------------------------

void InputSystem::Register(InputActionMap& map) {
    // A map is listed once, but registering it again still resolves it. One added during a walk
    // goes at the end and is visited by that walk, which reads the size at each step.
    if (std::find(maps_.begin(), maps_.end(), &map) == maps_.end()) maps_.push_back(&map);
    map.system_ = this;
    map.Resolve();
}

void InputSystem::Unregister(InputActionMap& map) {
    auto it = std::find(maps_.begin(), maps_.end(), &map);
    if (it != maps_.end()) {
        // Erasing during a walk would shift later maps and skip one, so the entry is only nulled
        // and ForEachMap removes it at the end.
        if (notifying_ > 0) {
            *it = nullptr;
            mapsDirty_ = true;
        } else {
            maps_.erase(it);
        }
    }
    if (map.system_ == this) map.system_ = nullptr;
}

// Several requests made during one walk collapse into a single resolve when it ends.
void InputSystem::RequestResolve() {
    if (notifying_ > 0)
        resolvePending_ = true;
    else
        ResolveAll();
}

void InputSystem::ResolveAll() {
    resolvePending_ = false;
    // This loop relies on Resolve leaving the map list unchanged.
    for (InputActionMap* m : maps_)
        if (m) m->Resolve();
    // Must come after the loop: until each map has resolved again, it may still point at controls
    // of a removed device.
    retired_.clear();
}

// ---- the update ---------------------------------------------------------------------------

void InputSystem::Write(InputControl& control, const Vec4& value, bool force) {
    // Motion is added up for FlushMotion, with no callback now; force bypasses this.
    if (control.accumulates() && !force) {
        control.pending_ += value;
        control.pendingWritten_ = true;
        return;
    }
    // Each plain write gets its own stamp and notification, so a key pressed and released within
    // one update reaches the maps as two changes and is not lost.
    ++stamp_;
    control.device().Write(control, value, stamp_, force);
    Notify();
}

void InputSystem::Notify() {
    // Read once so that the maps in this walk are given the same time.
    const double t = now();
    ForEachMap([&](InputActionMap& m) { m.OnControlsChanged(stamp_, t); });
}

// Maps may be enabled, disabled or re-resolved by the callbacks they raise: those changes wait
// for the walk to end.
template <class F>
void InputSystem::ForEachMap(F&& f) {
    // A depth and not a flag, because a callback can start another walk; only the return to 0 does
    // the delayed work.
    ++notifying_;
    for (size_t i = 0; i < maps_.size(); ++i)
        if (InputActionMap* m = maps_[i]) f(*m);
    if (--notifying_ == 0) {
        if (mapsDirty_) {
            std::erase(maps_, nullptr);
            mapsDirty_ = false;
        }
        if (resolvePending_) ResolveAll();
    }
}

// Since position is written at once, each move is measured from the one before: x going 10, 14, 11
// adds +4 and -3, and delta reaches actions as 1. The delta control must be on the motion list,
// because FlushMotion is what delivers its pending value.
void InputSystem::MovePointer(InputControl& position, InputControl& delta, Vec2 to) {
    Vec2 from(position.value());
    if (to != from) {
        delta.pending_ += Vec4(to - from, 0, 0);
        delta.pendingWritten_ = true;
    }
    Write(position, Vec4(to, 0, 0));
}

void InputSystem::Apply(const Queued& e) {
    // Looked up by id first: if the device was removed after the event was queued, e.control may
    // dangle and must not be read.
    InputDevice* device = FindDevice(e.deviceId);
    if (!device) return;
    const Vec2 at(e.value);
    switch (e.kind) {
    case Queued::Kind::Value:
        Write(*e.control, e.value);
        return;
    case Queued::Kind::PointerMove:
        currentPointer_ = device->id();
        MovePointer(device->Control("position"), device->Control("delta"), at);
        MovedPointer(PointerId(e.pointer), at);
        return;
    case Queued::Kind::PointerDown:
    case Queued::Kind::PointerUp: {
        currentPointer_ = device->id();
        // The position goes first so that callbacks of the button see where the press or release
        // happened.
        MovePointer(device->Control("position"), device->Control("delta"), at);
        const bool down = e.kind == Queued::Kind::PointerDown;
        const float v = down ? 1.0f : 0.0f;
        // A pen counts as primary whatever its button field says; for the mouse only the left
        // button does.
        const bool primary = e.pointer == PointerKind::Pen || e.button == MouseButton::Left;
        if (e.pointer == PointerKind::Pen) {
            Write(device->Control("tip"), Vec4(v, 0, 0, 0));
        } else {
            const char* name = e.button == MouseButton::Left    ? "leftButton"
                               : e.button == MouseButton::Right ? "rightButton"
                                                                : "middleButton";
            Write(device->Control(name), Vec4(v, 0, 0, 0));
        }
        // Right and middle buttons set their own control and stop here; they reach neither the UI
        // nor on-screen controls.
        if (!primary) return;
        // Written before the UI is asked, so actions bound to the button or to press fire even for
        // a press the UI takes; the gate covers on-screen controls only.
        Write(device->Control("press"), Vec4(v, 0, 0, 0));
        if (down)
            Press({at, e.pointer, PointerId(e.pointer)});
        else
            Release(PointerId(e.pointer), at);
        return;
    }
    case Queued::Kind::Touch:
        ApplyTouch(*device, e);
        return;
    }
}

void InputSystem::ApplyTouch(InputDevice& screen, const Queued& e) {
    const Vec2 at(e.value);
    // Maps a touch id to its slot, and finds the lowest free slot when asked for -1. Touches 7 and
    // 12 take touch0 and touch1; once 7 ends, the next new touch gets touch0.
    auto slotOf = [&](int id) {
        for (size_t i = 0; i < touchSlots_.size(); ++i)
            if (touchSlots_[i] == id) return static_cast<int>(i);
        return -1;
    };
    int slot = slotOf(e.touchId);
    if (e.phase == TouchPhase::Began) {
        if (slot >= 0) return; // already down
        slot = slotOf(-1);
        // With all slots taken the touch is ignored for its whole life, since its later moves and
        // end find no slot either.
        if (slot < 0) return; // more fingers than touch controls
        touchSlots_[static_cast<size_t>(slot)] = e.touchId;
    } else if (slot < 0) {
        return; // moves and ends of a touch that never began
    }
    currentPointer_ = screen.id();
    static const char* const kTouchNames[InputDevice::kTouchCount] = {
        "touch0", "touch1", "touch2", "touch3", "touch4",
        "touch5", "touch6", "touch7", "touch8", "touch9"};
    InputControl& touch = screen.Control(kTouchNames[slot]);
    const bool began = e.phase == TouchPhase::Began;
    const bool ended = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
    // Only a beginning touch can become primary. If the primary lifts while another finger stays
    // down, that finger is not promoted, and there is no primary until a new touch begins.
    if (began && primaryTouchSlot_ < 0) primaryTouchSlot_ = slot;
    const bool primary = primaryTouchSlot_ == slot;

    // Only the start and end are compared, so a finger that wanders off and returns in time still
    // taps. A cancelled touch does not.
    if (began) touchBegan_[static_cast<size_t>(slot)] = now();
    // A short touch that stayed put is a tap.
    const bool tapped = e.phase == TouchPhase::Ended &&
                        now() - touchBegan_[static_cast<size_t>(slot)] <= kTapTime &&
                        glm::length(at - Vec2(touch.Child("startPosition").value())) <= kTapRadius;
    // Runs once for the touch's own control and again for primaryTouch when it is the primary, so
    // both carry the same children and values.
    auto place = [&](InputControl& t) {
        InputControl& position = t.Child("position");
        if (began) {
            // A new touch sets its position directly: going through MovePointer would count the
            // jump from the previous touch's last place as motion.
            Write(t.Child("startPosition"), Vec4(at, 0, 0));
            Write(position, Vec4(at, 0, 0));
        } else {
            MovePointer(position, t.Child("delta"), at);
        }
        if (began || ended) Write(t.Child("press"), Vec4(began ? 1.0f : 0.0f, 0, 0, 0));
        if (tapped) {
            // Pressed for this update only, like motion that stops.
            InputControl& tap = t.Child("tap");
            // Assigned and not added, so two quick taps in the same slot within one update still
            // read 1.
            tap.pending_ = Vec4(1, 0, 0, 0);
            tap.pendingWritten_ = true;
        }
    };
    place(touch);
    if (primary) {
        place(screen.Control("primaryTouch"));
        // The touchscreen as a pointer follows its primary touch.
        InputControl& position = screen.Control("position");
        if (began)
            Write(position, Vec4(at, 0, 0));
        else
            MovePointer(position, screen.Control("delta"), at);
        if (began || ended) Write(screen.Control("press"), Vec4(began ? 1.0f : 0.0f, 0, 0, 0));
    }
    const int id = PointerId(PointerKind::Touch, e.touchId);
    // The UI and on-screen controls come after the touch controls are written, so they find the
    // new state in place.
    if (began) Press({at, PointerKind::Touch, id});
    if (!began && !ended) MovedPointer(id, at);
    if (ended) {
        Release(id, at);
        // The slot is freed last, so callbacks raised by the release cannot see it as free too
        // early.
        touchSlots_[static_cast<size_t>(slot)] = -1;
        if (primary) primaryTouchSlot_ = -1;
    }
}

// Delivers the update's gathered motion under one stamp and with one notification. A control that
// moved by 4 is written once; with no input in the next update it is set back to 0 and reported
// again; after that it is left alone.
void InputSystem::FlushMotion() {
    ++stamp_;
    bool any = false;
    for (InputControl* c : motion_) {
        // The flag is needed beside the sum, since moves of +4 and -4 cancel to zero and yet count
        // as input.
        if (c->pendingWritten_) {
            c->device().Write(*c, c->pending_, stamp_, true);
            any = true;
        } else if (c->value() != Vec4(0, 0, 0, 0)) {
            c->device().Write(*c, Vec4(0, 0, 0, 0), stamp_);
            any = true;
        }
        c->pending_ = Vec4(0, 0, 0, 0);
        c->pendingWritten_ = false;
    }
    if (any) Notify();
}

void InputSystem::OnInputUpdate() {
    ++updates_;
    // Maps enabled since the last update look at the state their controls are in.
    ++stamp_;
    ForEachMap([&](InputActionMap& m) { m.RunInitialCheck(stamp_, now()); });

    // Events queued by callbacks of this update wait for the next one.
    applying_.swap(queue_);
    for (const Queued& e : applying_)
        Guarded([&] { Apply(e); });
    applying_.clear();
    // Must follow the loop, so that the moves of this update are summed before actions see them.
    FlushMotion();
    // What the clock alone brings about (a hold that has lasted).
    ForEachMap([&](InputActionMap& m) { m.Tick(now()); });
}

} // namespace engine
