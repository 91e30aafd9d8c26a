/*
 * Answers questions about one action's state and clears that state. The phase decides first
 * whether an action can count as pressed, and the press point of 0.5 turns a magnitude into a yes
 * or no. Being enabled is a property of the owning map, so no flag per action has to be kept in
 * step with it.
 */
#include "engine/input/InputAction.h"

#include "engine/input/InputActionMap.h"

namespace engine {

const char* InputActionTypeName(InputActionType type) {
    switch (type) {
    case InputActionType::Value:
        return "Value";
    case InputActionType::Button:
        return "Button";
    case InputActionType::PassThrough:
        return "PassThrough";
    }
    return "?";
}

const char* InputActionPhaseName(InputActionPhase phase) {
    switch (phase) {
    case InputActionPhase::Disabled:
        return "Disabled";
    case InputActionPhase::Waiting:
        return "Waiting";
    case InputActionPhase::Started:
        return "Started";
    case InputActionPhase::Performed:
        return "Performed";
    case InputActionPhase::Cancelled:
        return "Cancelled";
    }
    return "?";
}

bool CallbackContext::ReadValueAsButton() const {
    return magnitude() >= InputAction::kDefaultPressPoint;
}

float CallbackContext::magnitude() const {
    return InputMagnitude(value_.data, value_.type);
}

std::string CallbackContext::Describe() const {
    std::string s = "action \"" + action_->qualifiedName() + "\"";
    if (control_) s += " (control \"" + control_->path() + "\")";
    return s;
}

InputAction::InputAction(InputActionMap& map, Desc desc) : map_(&map), desc_(std::move(desc)) {}

std::string InputAction::qualifiedName() const {
    return map_->name() + "/" + desc_.name;
}

bool InputAction::enabled() const {
    return map_->enabled();
}

bool InputAction::IsPressed() const {
    if (!inProgress()) return false;
    // A button answers from its latch and not from the current value, so a value that has slipped
    // below 0.5 does not by itself end the press here.
    if (desc_.type == InputActionType::Button) return pressed_;
    return InputMagnitude(value_.data, value_.type) >= kDefaultPressPoint;
}

// Raises no event: progress vanishes without listeners hearing of a cancel. The caller picks the
// phase that follows.
void InputAction::Reset(InputActionPhase phase) {
    phase_ = phase;
    value_ = InputValue{};
    activeControl_ = nullptr;
    pressed_ = false;
    startTime_ = 0;
}

} // namespace engine
