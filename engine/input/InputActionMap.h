// InputActionMap: a named set of actions and the bindings that feed them. Enabled, a map
// resolves its bindings' paths to the controls of the InputSystem's devices (honouring the
// asset's binding mask and device list) and turns control changes into action callbacks:
// plain bindings read their control, composites (InputComposite) their parts; actions with
// interactions are driven by them (InputActionMapInteractions.cpp), the others by their type.
#pragma once

#include "engine/input/ControlPath.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputComposite.h"
#include "engine/input/InputInteraction.h"

#include <memory>
#include <optional>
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

    // Why a binding was left out: the binding's key at fault ("path", "name", "action") and
    // the problem.
    struct Skipped {
        std::string key;
        std::string problem;
    };
    // Building (the loader). AddBinding throws std::invalid_argument on a malformed path or
    // parameter, or a part with no composite before it. A binding this map cannot use is left
    // out and AddBinding returns false, saying why in `skipped`: a composite of a kind not
    // known here, a part its composite does not have, an action the map does not have. The
    // parts of a composite left out go with it (their problem is empty: it was told once).
    InputAction& AddAction(InputAction::Desc desc);
    bool AddBinding(InputBinding binding, Skipped* skipped = nullptr);

private:
    friend class InputSystem;
    friend class InputActionAsset;

    struct Bound {
        InputControl* control;
        int binding;
        int action;
        int composite; // index into composites_, or -1
        int part;      // the composite's part
    };
    struct Composite {
        int binding;
        int action;
        InputComposite kind;
        uint64_t pressedSince[InputComposite::kMaxParts];
    };
    struct Reading {
        InputValue value;
        float magnitude = -1;
        const InputControl* control = nullptr;
        bool changed = false;
    };
    // What feeds an action driven by interactions: a control of a plain binding, or a
    // composite; with its run of interactions_.
    struct Source {
        int action;
        int binding;
        int bound;     // index into bound_, or -1 for a composite
        int composite; // index into composites_, or -1
        const InputControl* control;
        int first, count;
    };

    struct BindingExtra {
        ControlPath path; // plain bindings and parts
        int part = -1;    // parts: index among the composite's parts
        std::optional<InputComposite> composite;
        std::vector<InputInteraction> interactions;
    };

    void Resolve();
    void Detach();
    void OnControlsChanged(uint64_t stamp, double time);
    void RunInitialCheck(uint64_t stamp, double time);
    void Evaluate(InputAction& action, int actionIndex, uint64_t stamp, double time, bool force);
    Reading ReadBinding(const Bound& b, int actionIndex, uint64_t stamp) const;
    Reading ReadComposite(int composite, int actionIndex, uint64_t stamp) const;
    void UpdatePressOrder(int composite, uint64_t stamp);
    void Raise(InputAction& action, Event<const CallbackContext&>& callback, InputActionPhase phase,
               double time);
    int ActionIndexFor(const InputBinding& binding) const;

    // Actions driven by interactions (InputActionMapInteractions.cpp).
    void MarkInteractive();
    bool Interactive(int action) const { return interactive_[static_cast<size_t>(action)] != 0; }
    void BuildSources(int binding, int action, int bound, int composite,
                      const InputControl* control);
    void CarryOver(const std::vector<Source>& oldSources,
                   const std::vector<InputInteraction>& oldInteractions,
                   const std::vector<int>& oldOwners);
    Reading ReadSource(const Source& s, uint64_t stamp) const;
    int SourceOf(int interaction) const;
    void ProcessSources(int action, uint64_t stamp, double time, bool force);
    void Apply(int action, int interaction, const InputInteraction::Changes& changes,
               const Reading& reading, double time);
    // End of an input update: the clock's part of interactions, and continuous actions.
    void Tick(double time);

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
    std::vector<uint8_t> compositeDirty_;
    std::vector<InputControl*> scratch_;
    // Per action: the run of interactions of its own, and the one driving it (-1 when none).
    std::vector<std::vector<InputInteraction>> actionInteractions_;
    std::vector<int> owner_;
    std::vector<uint8_t> interactive_;
    std::vector<Source> sources_;
    std::vector<InputInteraction> interactions_;
    // The binding the next parts belong to, while building.
    static constexpr int kNoComposite = -1, kSkippedComposite = -2;
    int openComposite_ = kNoComposite;
};

} // namespace engine
