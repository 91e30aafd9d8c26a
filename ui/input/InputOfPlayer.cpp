/*
 * Loads input actions from JSON and gives typed access to two maps, Gameplay and UI. The
 * constructor resolves the maps and actions by name once and keeps plain pointers to them; the
 * accessors first check that the asset still exists, because those pointers are of no use without
 * it. SetCallbacks ties one receiver per map to that map's actions. Control schemes are looked up
 * by name on first use and remembered by index.
 */
#include "ui/input/InputOfPlayer.h"

#include "engine/core/Errors.h"

namespace {
using engine::InputAction;

// One receiver method is hooked to all three phases of an action, so it is called for each of them
// and has to tell them apart itself.
template <auto Method, class I>
void Subscribe(InputAction& action, I* receiver) {
    action.started.Add<Method>(receiver);
    action.performed.Add<Method>(receiver);
    action.cancelled.Add<Method>(receiver);
}

// The counterpart of Subscribe: it has to name the same method, receiver and phases, or a handler
// stays attached.
template <auto Method, class I>
void Unsubscribe(InputAction& action, I* receiver) {
    action.started.Remove<Method>(receiver);
    action.performed.Remove<Method>(receiver);
    action.cancelled.Remove<Method>(receiver);
}

// Keeps the raw interface pointer beside an engine reference to the same object, found by
// dynamic_cast. A receiver that is no engine object leaves the reference empty; isObject separates
// that case from an engine object that has since been destroyed.
template <class R, class I>
void Store(R& slot, I* instance) {
    slot.instance = instance;
    slot.owner = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(instance));
    slot.isObject = instance && dynamic_cast<engine::Object*>(instance) != nullptr;
}
} // namespace

// Every name below has to exist in the JSON, since the accessors follow these pointers without a
// null check. The pointers own nothing and are good only while m_asset is held.
InputOfPlayer::InputOfPlayer(const std::string& json, const std::string& file)
    : m_asset(engine::InputActionAsset::FromJson(json, file)) {
    engine::InputActionAsset& a = *m_asset;
    // Gameplay
    m_Gameplay = a.FindActionMap("Gameplay", true);
    m_Gameplay_Move = m_Gameplay->FindAction("Move", true);
    m_Gameplay_Rotate = m_Gameplay->FindAction("Rotate", true);
    m_Gameplay_Fire = m_Gameplay->FindAction("Fire", true);
    // UI
    m_UI = a.FindActionMap("UI", true);
    m_UI_Navigate = m_UI->FindAction("Navigate", true);
    m_UI_Submit = m_UI->FindAction("Submit", true);
    m_UI_Cancel = m_UI->FindAction("Cancel", true);
    m_UI_Point = m_UI->FindAction("Point", true);
    m_UI_Click = m_UI->FindAction("Click", true);
    m_UI_ScrollWheel = m_UI->FindAction("ScrollWheel", true);
    m_UI_MiddleClick = m_UI->FindAction("MiddleClick", true);
    m_UI_RightClick = m_UI->FindAction("RightClick", true);
    m_UI_TrackedDevicePosition = m_UI->FindAction("TrackedDevicePosition", true);
    m_UI_TrackedDeviceOrientation = m_UI->FindAction("TrackedDeviceOrientation", true);
}

InputOfPlayer::~InputOfPlayer() = default;

// The one place that detects disposal. Action and both Get methods call it for the throw alone and
// ignore the result.
engine::InputActionAsset& InputOfPlayer::asset() const {
    if (!m_asset)
        throw engine::NullReferenceError("The input actions of InputOfPlayer were disposed");
    return *m_asset;
}

// The action pointers are left as they are, which is why Action checks the asset before following
// one. The maps are set to null and the receiver slots emptied; a second call changes nothing
// more.
void InputOfPlayer::Dispose() {
    m_asset.reset();
    m_Gameplay = m_UI = nullptr;
    m_GameplayActionsCallbackInterface = {};
    m_UIActionsCallbackInterface = {};
}

// Each action accessor of both maps passes through here, so using one after Dispose throws
// NullReferenceError and does not follow a stale pointer.
InputAction& InputOfPlayer::Action(InputAction* action) const {
    asset(); // throws once disposed
    return *action;
}

// The index is the caller's cache, with -1 for "not looked up yet". A found index spares later
// calls the search by name; a search that yields -1 throws and is repeated on the next call.
const engine::InputControlScheme& InputOfPlayer::Scheme(int32_t& index, const char* name) {
    const auto& schemes = asset().controlSchemes();
    if (index == -1) index = asset().FindControlSchemeIndex(name);
    // Checked on each call and not just after the search, so a remembered index beyond the end of
    // the list throws too.
    if (index < 0 || static_cast<size_t>(index) >= schemes.size())
        throw engine::IndexOutOfRangeError("No control scheme at index " + std::to_string(index) +
                                           " of \"" + asset().name() + "\" (looked up as \"" +
                                           name + "\")");
    return schemes[static_cast<size_t>(index)];
}

const engine::InputControlScheme& InputOfPlayer::KeyboardMouseScheme() {
    // Each of the five schemes has its own cached index, and the text has to match the scheme's
    // name in the asset.
    return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
const engine::InputControlScheme& InputOfPlayer::GamepadScheme() {
    return Scheme(m_GamepadSchemeIndex, "Gamepad");
}
const engine::InputControlScheme& InputOfPlayer::TouchScheme() {
    return Scheme(m_TouchSchemeIndex, "Touch");
}
const engine::InputControlScheme& InputOfPlayer::JoystickScheme() {
    return Scheme(m_JoystickSchemeIndex, "Joystick");
}
const engine::InputControlScheme& InputOfPlayer::XRScheme() {
    return Scheme(m_XRSchemeIndex, "XR");
}

// ---- Gameplay -----------------------------------------------------------------------------

InputAction& InputOfPlayer::GameplayActions::Move() const {
    // Read from the wrapper on each call, so an accessor used after Dispose is caught here as
    // well.
    return m_Wrapper->Action(m_Wrapper->m_Gameplay_Move);
}
InputAction& InputOfPlayer::GameplayActions::Rotate() const {
    return m_Wrapper->Action(m_Wrapper->m_Gameplay_Rotate);
}
InputAction& InputOfPlayer::GameplayActions::Fire() const {
    return m_Wrapper->Action(m_Wrapper->m_Gameplay_Fire);
}

engine::InputActionMap& InputOfPlayer::GameplayActions::Get() const {
    // Needed before the next line, because Dispose sets the map pointer to null.
    m_Wrapper->asset();
    return *m_Wrapper->m_Gameplay;
}

// Replaces the map's single receiver; passing null just detaches the current one. Setting the same
// live receiver again does not double its calls, since it is removed first. An action added to one
// block belongs in the other too, or a replaced receiver would go on getting it.
void InputOfPlayer::GameplayActions::SetCallbacks(IGameplayActions* instance) {
    auto& slot = m_Wrapper->m_GameplayActionsCallbackInterface;
    // Asked before the old pointer is used, since a raw interface pointer cannot tell whether its
    // object still exists.
    if (slot.Alive()) {
        IGameplayActions* old = slot.instance;
        Unsubscribe<&IGameplayActions::OnMove>(Move(), old);
        Unsubscribe<&IGameplayActions::OnRotate>(Rotate(), old);
        Unsubscribe<&IGameplayActions::OnFire>(Fire(), old);
    }
    // Comes after the unsubscribing, which needs the old receiver from this slot. A null is stored
    // as well, so the former receiver is forgotten.
    Store(slot, instance);
    if (instance) {
        Subscribe<&IGameplayActions::OnMove>(Move(), instance);
        Subscribe<&IGameplayActions::OnRotate>(Rotate(), instance);
        Subscribe<&IGameplayActions::OnFire>(Fire(), instance);
    }
}

// ---- UI -----------------------------------------------------------------------------------

InputAction& InputOfPlayer::UIActions::Navigate() const {
    // The UI accessors take the same route through Action and throw in the same way after
    // disposal.
    return m_Wrapper->Action(m_Wrapper->m_UI_Navigate);
}
InputAction& InputOfPlayer::UIActions::Submit() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_Submit);
}
InputAction& InputOfPlayer::UIActions::Cancel() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_Cancel);
}
InputAction& InputOfPlayer::UIActions::Point() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_Point);
}
InputAction& InputOfPlayer::UIActions::Click() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_Click);
}
InputAction& InputOfPlayer::UIActions::ScrollWheel() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_ScrollWheel);
}
InputAction& InputOfPlayer::UIActions::MiddleClick() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_MiddleClick);
}
InputAction& InputOfPlayer::UIActions::RightClick() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_RightClick);
}
InputAction& InputOfPlayer::UIActions::TrackedDevicePosition() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_TrackedDevicePosition);
}
InputAction& InputOfPlayer::UIActions::TrackedDeviceOrientation() const {
    return m_Wrapper->Action(m_Wrapper->m_UI_TrackedDeviceOrientation);
}

engine::InputActionMap& InputOfPlayer::UIActions::Get() const {
    m_Wrapper->asset();
    return *m_Wrapper->m_UI;
}

// Follows the same order as the Gameplay version but with a slot of its own, so the two maps can
// have different receivers and changing one leaves the other attached. Ten actions with three
// phases each make thirty handlers to add, and the same thirty to remove.
void InputOfPlayer::UIActions::SetCallbacks(IUIActions* instance) {
    auto& slot = m_Wrapper->m_UIActionsCallbackInterface;
    if (slot.Alive()) {
        IUIActions* old = slot.instance;
        Unsubscribe<&IUIActions::OnNavigate>(Navigate(), old);
        Unsubscribe<&IUIActions::OnSubmit>(Submit(), old);
        Unsubscribe<&IUIActions::OnCancel>(Cancel(), old);
        Unsubscribe<&IUIActions::OnPoint>(Point(), old);
        Unsubscribe<&IUIActions::OnClick>(Click(), old);
        Unsubscribe<&IUIActions::OnScrollWheel>(ScrollWheel(), old);
        Unsubscribe<&IUIActions::OnMiddleClick>(MiddleClick(), old);
        Unsubscribe<&IUIActions::OnRightClick>(RightClick(), old);
        Unsubscribe<&IUIActions::OnTrackedDevicePosition>(TrackedDevicePosition(), old);
        Unsubscribe<&IUIActions::OnTrackedDeviceOrientation>(TrackedDeviceOrientation(), old);
    }
    Store(slot, instance);
    // With no new receiver the actions are left without handlers from this slot, and the map
    // itself is neither enabled nor disabled here.
    if (instance) {
        Subscribe<&IUIActions::OnNavigate>(Navigate(), instance);
        Subscribe<&IUIActions::OnSubmit>(Submit(), instance);
        Subscribe<&IUIActions::OnCancel>(Cancel(), instance);
        Subscribe<&IUIActions::OnPoint>(Point(), instance);
        Subscribe<&IUIActions::OnClick>(Click(), instance);
        Subscribe<&IUIActions::OnScrollWheel>(ScrollWheel(), instance);
        Subscribe<&IUIActions::OnMiddleClick>(MiddleClick(), instance);
        Subscribe<&IUIActions::OnRightClick>(RightClick(), instance);
        Subscribe<&IUIActions::OnTrackedDevicePosition>(TrackedDevicePosition(), instance);
        Subscribe<&IUIActions::OnTrackedDeviceOrientation>(TrackedDeviceOrientation(), instance);
    }
}
