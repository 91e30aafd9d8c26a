#include "engine/input/InputActionMap.h"

#include "engine/core/Errors.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputProcessors.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
const char* const kParts[] = {"up", "down", "left", "right"};

int PartIndex(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (InputNameEquals(kParts[i], name)) return i;
    return -1;
}
} // namespace

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(&asset), name_(std::move(name)), id_(std::move(id)) {}

InputActionMap::~InputActionMap() {
    if (system_) system_->Unregister(*this);
}

InputAction& InputActionMap::AddAction(InputAction::Desc desc) {
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(desc)));
    dirty_.resize(actions_.size(), 0);
    return *actions_.back();
}

void InputActionMap::AddBinding(InputBinding binding) {
    BindingExtra extra;
    if (binding.isComposite) {
        NameAndParameters kind = ParseNameAndParameters(binding.path);
        if (!InputNameEquals(kind.name, "2DVector") && !InputNameEquals(kind.name, "Dpad"))
            throw std::invalid_argument("unknown composite \"" + kind.name +
                                        "\" (known: 2DVector, Dpad)");
        int mode = static_cast<int>(kind.Number("mode", 1));
        if (mode < 0 || mode > 2) throw std::invalid_argument("composite mode must be 0, 1 or 2");
        extra.mode = static_cast<CompositeMode>(mode);
    } else {
        if (binding.isPartOfComposite) {
            auto last = std::find_if(bindings_.rbegin(), bindings_.rend(),
                                     [](const InputBinding& b) { return !b.isPartOfComposite; });
            if (last == bindings_.rend() || !last->isComposite)
                throw std::invalid_argument("part \"" + binding.name +
                                            "\" does not follow a composite");
            extra.part = PartIndex(binding.name);
            if (extra.part < 0)
                throw std::invalid_argument("unknown part \"" + binding.name +
                                            "\" of composite \"" + last->path +
                                            "\" (known: up, down, left, right)");
        }
        if (!binding.path.empty()) extra.path = ControlPath::Parse(binding.path);
    }
    bindings_.push_back(std::move(binding));
    extras_.push_back(std::move(extra));
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& a : actions_)
        if (InputNameEquals(a->name(), nameOrId) || (!a->id().empty() && a->id() == nameOrId))
            return a.get();
    if (throwIfNotFound) {
        int index = 0;
        for (size_t i = 0; i < asset_->actionMaps().size(); ++i)
            if (asset_->actionMaps()[i].get() == this) index = static_cast<int>(i);
        throw LoadError(asset_->source(), "/maps/" + std::to_string(index) + "/actions",
                        "no action named \"" + std::string(nameOrId) + "\" in map \"" + name_ +
                            "\"");
    }
    return nullptr;
}

int InputActionMap::IndexOf(const InputAction& action) const {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].get() == &action) return static_cast<int>(i);
    return -1;
}

int InputActionMap::ActionIndexFor(const InputBinding& binding) const {
    std::string_view a = binding.action;
    if (a.empty()) return -1;
    if (size_t slash = a.find('/'); slash != std::string_view::npos) {
        if (!InputNameEquals(a.substr(0, slash), name_)) return -1;
        a = a.substr(slash + 1);
    }
    const InputAction* action = FindAction(a);
    return action ? IndexOf(*action) : -1;
}

void InputActionMap::Enable() {
    if (enabled_) return;
    enabled_ = true;
    ++generation_;
    for (auto& a : actions_)
        a->Reset(InputActionPhase::Waiting);
    initialCheckPending_ = true;
    InputSystem* system = InputSystem::Find();
    if (!system)
        if (World* w = World::TryCurrent()) system = &w->System<InputSystem>();
    if (system) system->Register(*this);
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    ++generation_;
    for (auto& a : actions_)
        a->Reset(InputActionPhase::Disabled);
    if (system_) system_->Unregister(*this);
    bound_.clear();
    composites_.clear();
    std::fill(dirty_.begin(), dirty_.end(), 0);
}

void InputActionMap::Detach() {
    system_ = nullptr;
    ++generation_;
    bound_.clear();
    composites_.clear();
    for (auto& a : actions_)
        a->Reset(enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled);
}

void InputActionMap::Resolve() {
    ++generation_;
    bound_.clear();
    composites_.clear();
    std::fill(dirty_.begin(), dirty_.end(), 0);
    if (!system_) return;
    const std::optional<std::string>& mask = asset_->bindingMask();
    int composite = -1;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& b = bindings_[i];
        const BindingExtra& extra = extras_[i];
        int action;
        if (b.isComposite) {
            composites_.push_back({static_cast<int>(i), ActionIndexFor(b), extra.mode});
            composite = static_cast<int>(composites_.size()) - 1;
            continue;
        }
        if (b.isPartOfComposite) {
            action = composites_[static_cast<size_t>(composite)].action;
        } else {
            composite = -1;
            action = ActionIndexFor(b);
        }
        if (action < 0 || extra.path.empty()) continue;
        if (mask && !b.InGroup(*mask)) continue;
        for (const auto& device : system_->devices()) {
            if (!asset_->UsesDevice(*device)) continue;
            scratch_.clear();
            extra.path.Match(*device, scratch_);
            for (InputControl* c : scratch_)
                bound_.push_back({c, static_cast<int>(i), action,
                                  b.isPartOfComposite ? composite : -1, extra.part});
        }
    }
    // An action whose control is gone drops its progress quietly.
    for (auto& a : actions_) {
        if (!a->activeControl_) continue;
        bool still = std::any_of(bound_.begin(), bound_.end(),
                                 [&](const Bound& b) { return b.control == a->activeControl_; });
        if (!still) a->Reset(enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled);
    }
}

void InputActionMap::GetBoundControls(const InputAction& action,
                                      std::vector<const InputControl*>& out) const {
    const int index = IndexOf(action);
    for (const Bound& b : bound_)
        if (b.action == index) out.push_back(b.control);
}

InputActionMap::Reading InputActionMap::ReadBinding(const Bound& b, int actionIndex,
                                                    uint64_t stamp) const {
    Reading r;
    const InputValueType type = b.control->valueType();
    Vec4 v = InputProcessors::Apply(bindings_[static_cast<size_t>(b.binding)].parsedProcessors,
                                    b.control->value(), type);
    v = InputProcessors::Apply(actions_[static_cast<size_t>(actionIndex)]->parsedProcessors(), v,
                               type);
    r.value = InputValue{v, type, true};
    r.magnitude = InputMagnitude(v, type);
    r.control = b.control;
    r.changed = b.control->changeStamp() == stamp;
    return r;
}

InputActionMap::Reading InputActionMap::ReadComposite(int composite, int actionIndex,
                                                      uint64_t stamp) const {
    Reading r;
    const Composite& c = composites_[static_cast<size_t>(composite)];
    float parts[4] = {0, 0, 0, 0};
    float strongest = -1;
    bool any = false;
    for (const Bound& b : bound_) {
        if (b.composite != composite) continue;
        any = true;
        const InputValueType type = b.control->valueType();
        Vec4 v = InputProcessors::Apply(bindings_[static_cast<size_t>(b.binding)].parsedProcessors,
                                        b.control->value(), type);
        float m = InputMagnitude(v, type);
        parts[b.part] = std::max(parts[b.part], m); // two parts of one name are alternatives
        if (m > strongest) {
            strongest = m;
            r.control = b.control;
        }
        if (b.control->changeStamp() == stamp) r.changed = true;
    }
    if (!any) return r;
    if (c.mode != CompositeMode::Analog)
        for (float& p : parts)
            p = p >= InputAction::kDefaultPressPoint ? 1.0f : 0.0f;
    Vec2 xy(parts[3] - parts[2], parts[0] - parts[1]);
    if (c.mode == CompositeMode::DigitalNormalized)
        if (float len = glm::length(xy); len > 0) xy /= len;
    Vec4 v(xy, 0, 0);
    v = InputProcessors::Apply(bindings_[static_cast<size_t>(c.binding)].parsedProcessors, v,
                               InputValueType::Vector2);
    v = InputProcessors::Apply(actions_[static_cast<size_t>(actionIndex)]->parsedProcessors(), v,
                               InputValueType::Vector2);
    r.value = InputValue{v, InputValueType::Vector2, true};
    r.magnitude = glm::length(Vec2(v));
    return r;
}

void InputActionMap::Raise(InputAction& action, Event<const CallbackContext&>& callback,
                           InputActionPhase phase, double time) {
    action.phase_ = phase;
    CallbackContext ctx(action, action.activeControl_, phase, action.value_, time,
                        action.startTime_);
    callback.InvokeGuarded(ctx);
}

void InputActionMap::OnControlsChanged(uint64_t stamp, double time) {
    if (!enabled_ || !system_) return;
    bool any = false;
    for (const Bound& b : bound_)
        if (b.control->changeStamp() == stamp) {
            dirty_[static_cast<size_t>(b.action)] = 1;
            any = true;
        }
    if (!any) return;
    const uint64_t generation = generation_;
    for (size_t a = 0; a < actions_.size(); ++a) {
        if (!dirty_[a]) continue;
        dirty_[a] = 0;
        Evaluate(*actions_[a], static_cast<int>(a), stamp, time, false);
        if (generation != generation_) {
            std::fill(dirty_.begin(), dirty_.end(), 0);
            return;
        }
    }
}

void InputActionMap::RunInitialCheck(uint64_t stamp, double time) {
    if (!initialCheckPending_ || !enabled_ || !system_) return;
    initialCheckPending_ = false;
    const uint64_t generation = generation_;
    for (size_t a = 0; a < actions_.size(); ++a) {
        if (!actions_[a]->initialStateCheck()) continue;
        Evaluate(*actions_[a], static_cast<int>(a), stamp, time, true);
        if (generation != generation_) return;
    }
}

void InputActionMap::Evaluate(InputAction& action, int index, uint64_t stamp, double time,
                              bool force) {
    const uint64_t generation = generation_;
    auto stopped = [&] { return generation != generation_ || !enabled_; };

    if (action.type() == InputActionType::PassThrough) {
        // Every change performs, with the value of the control that changed.
        auto perform = [&](const Reading& r) {
            action.value_ = r.value;
            action.activeControl_ = r.control;
            if (!action.inProgress()) action.startTime_ = time;
            Raise(action, action.performed, InputActionPhase::Performed, time);
        };
        for (size_t i = 0; i < bound_.size(); ++i) {
            const Bound& b = bound_[i];
            if (b.action != index || b.composite >= 0) continue;
            Reading r = ReadBinding(b, index, stamp);
            if (!(force ? r.magnitude > 0 : r.changed)) continue;
            perform(r);
            if (stopped()) return;
        }
        for (size_t c = 0; c < composites_.size(); ++c) {
            if (composites_[c].action != index) continue;
            Reading r = ReadComposite(static_cast<int>(c), index, stamp);
            if (r.magnitude < 0 || !(force ? r.magnitude > 0 : r.changed)) continue;
            perform(r);
            if (stopped()) return;
        }
        return;
    }

    // Value and Button: the most actuated binding drives the action; a tie keeps the control
    // already driving it.
    Reading best;
    bool changed = false;
    auto consider = [&](const Reading& r) {
        if (r.magnitude < 0) return;
        changed |= r.changed;
        if (r.magnitude > best.magnitude ||
            (r.magnitude == best.magnitude && r.control && r.control == action.activeControl_))
            best = r;
    };
    for (const Bound& b : bound_)
        if (b.action == index && b.composite < 0) consider(ReadBinding(b, index, stamp));
    for (size_t c = 0; c < composites_.size(); ++c)
        if (composites_[c].action == index)
            consider(ReadComposite(static_cast<int>(c), index, stamp));
    if (best.magnitude < 0 || (!changed && !force)) return;

    const bool actuated = best.magnitude > 0;
    if (!actuated) {
        if (!action.inProgress()) return;
        action.value_ = best.value;
        action.activeControl_ = best.control;
        Raise(action, action.cancelled, InputActionPhase::Cancelled, time);
        if (stopped()) return;
        action.Reset(InputActionPhase::Waiting);
        return;
    }

    const bool starting = !action.inProgress();
    const bool differs = best.changed || best.value.data != action.value_.data ||
                         best.control != action.activeControl_;
    action.value_ = best.value;
    action.activeControl_ = best.control;
    if (starting) {
        action.startTime_ = time;
        action.pressed_ = false;
        Raise(action, action.started, InputActionPhase::Started, time);
        if (stopped()) return;
    }
    if (action.type() == InputActionType::Value) {
        if (starting || differs) Raise(action, action.performed, InputActionPhase::Performed, time);
        return;
    }
    const float press = InputAction::kDefaultPressPoint;
    if (!action.pressed_ && best.magnitude >= press) {
        action.pressed_ = true;
        Raise(action, action.performed, InputActionPhase::Performed, time);
    } else if (action.pressed_ && best.magnitude < press * InputAction::kReleaseRatio) {
        action.pressed_ = false;
        action.phase_ = InputActionPhase::Started;
    }
}

} // namespace engine
