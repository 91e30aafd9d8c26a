// What an action's started, performed and cancelled callbacks receive: the action, the
// control that caused the change, the phase, the time, and the value.
#pragma once

#include "engine/input/InputValue.h"

#include <cstdint>

namespace engine {

class InputAction;

enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Cancelled };

const char* InputActionPhaseName(InputActionPhase phase);

class CallbackContext {
public:
    CallbackContext(InputAction& action, const InputControl* control, InputActionPhase phase,
                    const InputValue& value, double time, double startTime)
        : action_(&action), control_(control), phase_(phase), value_(value), time_(time),
          startTime_(startTime) {}

    InputAction& action() const { return *action_; }
    // The control whose change raised the callback; none when the action was cancelled
    // without one (its device went away).
    const InputControl* control() const { return control_; }
    InputActionPhase phase() const { return phase_; }
    bool started() const { return phase_ == InputActionPhase::Started; }
    bool performed() const { return phase_ == InputActionPhase::Performed; }
    bool cancelled() const { return phase_ == InputActionPhase::Cancelled; }
    // Real seconds of the input update that raised the callback, and of the action's start.
    double time() const { return time_; }
    double startTime() const { return startTime_; }
    double duration() const { return time_ - startTime_; }

    // Throws InvalidOperationError when T does not match the control's values.
    template <class T>
    T ReadValue() const {
        return value_.Read<T>([this] { return Describe(); });
    }
    // The value's magnitude reaches the default press point.
    bool ReadValueAsButton() const;
    float magnitude() const;
    const InputValue& value() const { return value_; }

private:
    std::string Describe() const;

    InputAction* action_;
    const InputControl* control_;
    InputActionPhase phase_;
    InputValue value_;
    double time_;
    double startTime_;
};

} // namespace engine
