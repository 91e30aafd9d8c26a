// InputAction: one action of an action map, fed by the map's bindings.
//   Value:       started then performed when a bound control leaves its default value,
//                performed on each further change while actuated, cancelled when it returns
//                to its default. With several controls the most actuated one drives it.
//   Button:      started when actuated, performed when the press point (0.5) is crossed,
//                cancelled once when released.
//   PassThrough: performed on every change of any bound control; never started or cancelled.
// An action or binding with interactions (press, hold, tap, slowTap, multiTap) follows them
// instead (see InputInteraction); pass-through actions take none.
// Callbacks run during the input update, each listener through the guarded dispatcher.
// Disabling an action drops its progress without a callback, so switching input off while a
// control is held never reads as a release.
#pragma once

#include "engine/core/Event.h"
#include "engine/input/CallbackContext.h"
#include "engine/input/NameAndParameters.h"

#include <string>
#include <vector>

namespace engine {

class InputActionMap;

enum class InputActionType : uint8_t { Value, Button, PassThrough };

const char* InputActionTypeName(InputActionType type);

class InputAction {
public:
    static constexpr float kDefaultPressPoint = 0.5f;
    // A performed button re-arms once it falls below this share of the press point.
    static constexpr float kReleaseRatio = 0.75f;

    struct Desc {
        std::string name;
        InputActionType type = InputActionType::Value;
        std::string id;
        std::string expectedControlType;
        std::string processors;
        std::string interactions;
        bool initialStateCheck = false;
        // The older form's flag: performed on every input update while actuated.
        bool continuous = false;
        std::vector<NameAndParameters> parsedProcessors;
        std::vector<NameAndParameters> parsedInteractions;
    };

    InputAction(InputActionMap& map, Desc desc);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return desc_.name; }
    const std::string& id() const { return desc_.id; }
    InputActionType type() const { return desc_.type; }
    const std::string& expectedControlType() const { return desc_.expectedControlType; }
    const std::string& processors() const { return desc_.processors; }
    const std::string& interactions() const { return desc_.interactions; }
    bool continuous() const { return desc_.continuous; }
    const std::vector<NameAndParameters>& parsedProcessors() const {
        return desc_.parsedProcessors;
    }
    const std::vector<NameAndParameters>& parsedInteractions() const {
        return desc_.parsedInteractions;
    }
    // Value actions always look at their controls' state when enabled; others when asked to.
    bool initialStateCheck() const {
        return desc_.initialStateCheck || desc_.type == InputActionType::Value;
    }

    InputActionMap& actionMap() const { return *map_; }
    // "Gameplay/Fire"
    std::string qualifiedName() const;
    bool enabled() const;
    InputActionPhase phase() const { return phase_; }
    bool inProgress() const {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }
    const InputControl* activeControl() const { return activeControl_; }
    bool IsPressed() const;

    // The action's current value (the default of T while it is not in progress).
    template <class T>
    T ReadValue() const {
        if (!inProgress()) return InputValue{}.Read<T>([] { return std::string(); });
        return value_.Read<T>([this] { return "action \"" + qualifiedName() + "\""; });
    }

    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> cancelled;

private:
    friend class InputActionMap;
    void Reset(InputActionPhase phase);

    InputActionMap* map_;
    Desc desc_;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    InputValue value_;
    const InputControl* activeControl_ = nullptr;
    double startTime_ = 0;
    bool pressed_ = false;         // a button crossed its press point during this actuation
    uint64_t performedUpdate_ = 0; // the input update of the last performed callback
};

} // namespace engine
