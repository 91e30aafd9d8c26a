// InputActionMap: a named set of actions and the bindings that feed them. Enabled, a map
// resolves its bindings' paths to the controls of the InputSystem's devices (honouring the
// asset's binding mask and device list) and turns control changes into action callbacks.
#pragma once

#include "engine/input/ControlPath.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputActionAsset;
class InputDevice;
class InputSystem;

class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset& asset() const { return *asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    // By name (case-insensitive) or id. With `throwIfNotFound`, a missing action throws a
    // LoadError naming the asset's file and the action.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    int IndexOf(const InputAction& action) const;

    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }

    // The controls currently bound to `action` (for tools and tests).
    void GetBoundControls(const InputAction& action, std::vector<const InputControl*>& out) const;

    // Building (the loader). AddBinding throws std::invalid_argument on a malformed path,
    // an unknown composite or part, or a part with no composite before it.
    InputAction& AddAction(InputAction::Desc desc);
    void AddBinding(InputBinding binding);

private:
    friend class InputSystem;
    friend class InputActionAsset;

    enum class CompositeMode : uint8_t { Analog, DigitalNormalized, Digital };
    struct Bound {
        InputControl* control;
        int binding;
        int action;
        int composite; // index into composites_, or -1
        int part;      // 0 up, 1 down, 2 left, 3 right
    };
    struct Composite {
        int binding;
        int action;
        CompositeMode mode;
    };
    struct Reading {
        InputValue value;
        float magnitude = -1;
        const InputControl* control = nullptr;
        bool changed = false;
    };

    struct BindingExtra {
        ControlPath path; // plain bindings and parts
        int part = -1;    // parts: 0 up, 1 down, 2 left, 3 right
        CompositeMode mode = CompositeMode::DigitalNormalized;
    };

    void Resolve();
    void Detach();
    void OnControlsChanged(uint64_t stamp, double time);
    void RunInitialCheck(uint64_t stamp, double time);
    void Evaluate(InputAction& action, int actionIndex, uint64_t stamp, double time, bool force);
    Reading ReadBinding(const Bound& b, int actionIndex, uint64_t stamp) const;
    Reading ReadComposite(int composite, int actionIndex, uint64_t stamp) const;
    void Raise(InputAction& action, Event<const CallbackContext&>& callback, InputActionPhase phase,
               double time);
    int ActionIndexFor(const InputBinding& binding) const;

    InputActionAsset* asset_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    std::vector<BindingExtra> extras_;
    bool enabled_ = false;
    bool initialCheckPending_ = false;
    // Bumped whenever the map is enabled, disabled or re-resolved: a walk that sees it change
    // under a callback stops.
    uint64_t generation_ = 0;
    InputSystem* system_ = nullptr;
    std::vector<Bound> bound_;
    std::vector<Composite> composites_;
    std::vector<uint8_t> dirty_;
    std::vector<InputControl*> scratch_;
};

} // namespace engine
