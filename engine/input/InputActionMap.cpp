/*
 * Builds one map's actions and bindings, then turns control changes into action callbacks. Resolve
 * matches binding paths against the system's devices and fills bound_, composites_ and sources_,
 * which refer to each other by index until the next Resolve, Disable or Detach. OnControlsChanged
 * marks the actions whose controls carry the current stamp and hands them to Evaluate, or to
 * ProcessSources when interactions drive them. A reading is a processed value with a magnitude, -1
 * meaning that nothing is bound. A callback may disable or re-resolve the map, so these walks
 * compare generation_ after raising one and stop if it moved.
 */
#include "engine/input/InputActionMap.h"

#include "engine/core/Errors.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputProcessors.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Keeps the order of the input but may return fewer entries, since names that yield no interaction
// are dropped.
std::vector<InputInteraction> Interactions(const std::vector<NameAndParameters>& parsed) {
    std::vector<InputInteraction> out;
    for (const auto& p : parsed)
        if (auto i = InputInteraction::FromNameAndParameters(p)) out.push_back(*i);
    return out;
}

// Cuts at the first slash: "Gameplay/Jump" gives "Jump", and a name without a slash comes back
// whole. The result is a view into the argument, which must outlive it.
std::string_view ActionName(std::string_view action) {
    if (size_t slash = action.find('/'); slash != std::string_view::npos)
        return action.substr(slash + 1);
    return action;
}
} // namespace

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(&asset), name_(std::move(name)), id_(std::move(id)) {}

// system_ is null after Detach, and then there is no registration to undo.
InputActionMap::~InputActionMap() {
    if (system_) system_->Unregister(*this);
}

InputAction& InputActionMap::AddAction(InputAction::Desc desc) {
    // Unknown interactions are left out (the loader warns of them).
    actionInteractions_.push_back(desc.type == InputActionType::PassThrough
                                      ? std::vector<InputInteraction>{}
                                      : Interactions(desc.parsedInteractions));
    // desc is moved from here, so its type and interactions have to be read before this line.
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(desc)));
    // These arrays are indexed by action and must grow with actions_; an owner of -1 means that no
    // interaction drives the action.
    dirty_.resize(actions_.size(), 0);
    owner_.resize(actions_.size(), -1);
    interactive_.resize(actions_.size(), 0);
    return *actions_.back();
}

// Checks everything first and appends last, so a skipped or malformed binding leaves bindings_ and
// extras_ untouched and equally long. openComposite_ carries the state from one call to the next,
// so the parts of a composite must be added right after it.
bool InputActionMap::AddBinding(InputBinding binding, Skipped* skipped) {
    auto skip = [&](const char* key, std::string problem) {
        if (skipped) *skipped = {key, std::move(problem)};
        return false;
    };
    // A binding that names no action is accepted. A map prefix is ignored here; ActionIndexFor
    // compares it when the binding is resolved.
    auto missingAction = [&]() -> std::optional<std::string> {
        if (binding.action.empty() || FindAction(ActionName(binding.action))) return std::nullopt;
        return "no action named \"" + binding.action + "\" in map \"" + name_ + "\"";
    };
    BindingExtra extra;
    if (binding.isComposite) {
        // Set before the checks so that either early return below leaves the composite marked as
        // skipped, and its parts are then dropped with it.
        openComposite_ = kSkippedComposite;
        NameAndParameters kind = ParseNameAndParameters(binding.path);
        extra.composite = InputComposite::FromPath(kind);
        if (!extra.composite)
            return skip("path", "composite \"" + kind.name +
                                    "\" is not known here (known: " + InputComposite::KnownKinds() +
                                    "); it is skipped with its parts");
        if (auto missing = missingAction())
            return skip("action", *missing + "; the composite is skipped with its parts");
        // The index this composite will have once it is appended below: with three bindings
        // present it is 3.
        openComposite_ = static_cast<int>(bindings_.size());
    } else if (binding.isPartOfComposite) {
        // Must come before the next test, because kSkippedComposite is negative too and would
        // otherwise throw.
        if (openComposite_ == kSkippedComposite) return skip("", "");
        if (openComposite_ < 0)
            throw std::invalid_argument("part \"" + binding.name +
                                        "\" does not follow a composite");
        // The entry surely holds a composite: openComposite_ only becomes an index after FromPath
        // has succeeded.
        const InputComposite& composite = *extras_[static_cast<size_t>(openComposite_)].composite;
        extra.part = composite.PartIndex(binding.name);
        // openComposite_ stays as it is, so the parts after an unknown one still join the
        // composite.
        if (extra.part < 0)
            return skip("name", "composite \"" + std::string(composite.name()) +
                                    "\" has no part \"" + binding.name + "\" (its parts: " +
                                    composite.PartNames() + "); the part is skipped");
    } else {
        // A plain binding closes the composite before it; a part that follows directly is then an
        // error.
        openComposite_ = kNoComposite;
        if (auto missing = missingAction())
            return skip("action", *missing + "; the binding is skipped");
    }
    // A composite's path names its kind and is no control path. An empty path stays unparsed, and
    // Resolve passes over it.
    if (!binding.isComposite && !binding.path.empty())
        extra.path = ControlPath::Parse(binding.path);
    // Parts take their composite's interactions.
    if (!binding.isPartOfComposite) extra.interactions = Interactions(binding.parsedInteractions);
    // extras_[i] belongs to bindings_[i], so the two are appended together.
    bindings_.push_back(std::move(binding));
    extras_.push_back(std::move(extra));
    return true;
}

// Walks the actions in the order they were added and returns the first match by name or id. Ids
// are compared exactly, and an action with an empty id can only be found by its name.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& a : actions_)
        if (InputNameEquals(a->name(), nameOrId) || (!a->id().empty() && a->id() == nameOrId))
            return a.get();
    if (throwIfNotFound) {
        // The error points at this map's place in the asset, such as "/maps/2/actions" for the
        // third map; the index stays 0 if the asset's list does not hold this map.
        int index = 0;
        for (size_t i = 0; i < asset_->actionMaps().size(); ++i)
            if (asset_->actionMaps()[i].get() == this) index = static_cast<int>(i);
        throw LoadError(asset_->source(), "/maps/" + std::to_string(index) + "/actions",
                        "no action named \"" + std::string(nameOrId) + "\" in map \"" + name_ +
                            "\"");
    }
    return nullptr;
}

// Compares addresses, so an action of another map gives -1 even when the names are equal.
int InputActionMap::IndexOf(const InputAction& action) const {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].get() == &action) return static_cast<int>(i);
    return -1;
}

// In a map named "Gameplay", "Gameplay/Jump" and "Jump" both give the index of Jump, while
// "Menu/Jump" gives -1. Resolve binds no controls for a binding that gets -1.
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
    // Controls may already be held when the map is enabled; RunInitialCheck looks at them later,
    // for the actions that ask for it.
    initialCheckPending_ = true;
    InputSystem* system = InputSystem::Find();
    // If there is neither a system nor a current world, the map still counts as enabled, but its
    // update methods return at once while system_ is null.
    if (!system)
        if (World* w = World::TryCurrent()) system = &w->System<InputSystem>();
    if (system) system->Register(*this);
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    // Disable may be called from a callback in the middle of a walk over the vectors cleared
    // below; the new generation tells that walk to stop before it touches them again.
    ++generation_;
    for (auto& a : actions_)
        a->Reset(InputActionPhase::Disabled);
    if (system_) system_->Unregister(*this);
    bound_.clear();
    composites_.clear();
    sources_.clear();
    interactions_.clear();
    std::fill(dirty_.begin(), dirty_.end(), 0);
    std::fill(owner_.begin(), owner_.end(), -1);
}

// Lets go of the system without unregistering. enabled_ is kept, so an enabled map goes back to
// waiting and not to disabled.
void InputActionMap::Detach() {
    system_ = nullptr;
    ++generation_;
    bound_.clear();
    composites_.clear();
    sources_.clear();
    interactions_.clear();
    std::fill(owner_.begin(), owner_.end(), -1);
    for (auto& a : actions_)
        a->Reset(enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled);
}

// Rebuilds all that depends on devices or on the mask. The previous composites, sources,
// interactions and owners are set aside first, so that held parts and running interactions can be
// carried into the new lists, whose indices may differ.
void InputActionMap::Resolve() {
    ++generation_;
    std::vector<Composite> oldComposites = std::move(composites_);
    std::vector<Source> oldSources = std::move(sources_);
    std::vector<InputInteraction> oldInteractions = std::move(interactions_);
    std::vector<int> oldOwners = owner_;
    // A moved-from vector has no guaranteed content, so each is cleared before it is filled again.
    bound_.clear();
    composites_.clear();
    sources_.clear();
    interactions_.clear();
    std::fill(owner_.begin(), owner_.end(), -1);
    std::fill(dirty_.begin(), dirty_.end(), 0);
    if (!system_) return;
    // Has to run before the loop, which asks Interactive() whether to build sources.
    MarkInteractive();
    const std::optional<std::string>& mask = asset_->bindingMask();
    int composite = -1;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& b = bindings_[i];
        const BindingExtra& extra = extras_[i];
        int action;
        if (b.isComposite) {
            action = ActionIndexFor(b);
            // The braces zero pressedSince, and zero means that the part is not held.
            Composite c{static_cast<int>(i), action, *extra.composite, {}};
            // Parts held since before keep their order.
            for (const Composite& old : oldComposites)
                if (old.binding == c.binding)
                    std::copy(std::begin(old.pressedSince), std::end(old.pressedSince),
                              c.pressedSince);
            composites_.push_back(c);
            composite = static_cast<int>(composites_.size()) - 1;
            // The source is made before any part is bound. It needs no control of its own, because
            // it is read through the composite's index.
            if (action >= 0 && Interactive(action))
                BuildSources(static_cast<int>(i), action, -1, composite, nullptr);
            continue;
        }
        if (b.isPartOfComposite) {
            // A part feeds its composite's action, whatever action it names itself. AddBinding
            // accepts a part only behind a composite, so the index is valid here.
            action = composites_[static_cast<size_t>(composite)].action;
        } else {
            composite = -1;
            action = ActionIndexFor(b);
        }
        if (action < 0 || extra.path.empty()) continue;
        // The mask is tested on parts but not on the composite itself; a composite whose parts are
        // all masked out stays in the list and reads as -1.
        if (mask && !b.InGroup(*mask)) continue;
        for (const auto& device : system_->devices()) {
            if (!asset_->UsesDevice(*device)) continue;
            scratch_.clear();
            extra.path.Match(*device, scratch_);
            // One path can match several controls of a device, and each gets its own entry in
            // bound_.
            for (InputControl* c : scratch_) {
                bound_.push_back({c, static_cast<int>(i), action,
                                  b.isPartOfComposite ? composite : -1, extra.part});
                if (!b.isPartOfComposite && Interactive(action))
                    BuildSources(static_cast<int>(i), action, static_cast<int>(bound_.size()) - 1,
                                 -1, c);
            }
        }
    }
    compositeDirty_.assign(composites_.size(), 0);
    // Parts found held get stamp 1, the lowest that does not mean released. Those with a stamp
    // carried over keep it, since UpdatePressOrder only fills zeros.
    for (size_t c = 0; c < composites_.size(); ++c)
        if (composites_[c].kind.needsPressOrder()) UpdatePressOrder(static_cast<int>(c), 1);
    CarryOver(oldSources, oldInteractions, oldOwners);
    // An action whose control is gone drops its progress quietly.
    for (size_t a = 0; a < actions_.size(); ++a) {
        InputAction& action = *actions_[a];
        // Actions driven by interactions are left out, as CarryOver has already settled them.
        if (!action.activeControl_ || Interactive(static_cast<int>(a))) continue;
        // Only the pointer is compared and not followed, since the control's device may be gone.
        bool still = std::any_of(bound_.begin(), bound_.end(), [&](const Bound& b) {
            return b.control == action.activeControl_;
        });
        if (!still) action.Reset(enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled);
    }
}

// Appends to out without clearing it; a control reached through two bindings is listed twice.
void InputActionMap::GetBoundControls(const InputAction& action,
                                      std::vector<const InputControl*>& out) const {
    const int index = IndexOf(action);
    for (const Bound& b : bound_)
        if (b.action == index) out.push_back(b.control);
}

// The binding's processors run before the action's, and the magnitude is measured after both, so a
// processor that scales a value down also weakens its claim to drive the action.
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

// Gathers one reading per part, lets the kind compose them, then applies the composite binding's
// processors and the action's. With no part bound the magnitude stays -1, which tells callers to
// pass over it.
InputActionMap::Reading InputActionMap::ReadComposite(int composite, int actionIndex,
                                                      uint64_t stamp) const {
    Reading r;
    const Composite& c = composites_[static_cast<size_t>(composite)];
    InputComposite::Part parts[InputComposite::kMaxParts];
    bool seen[InputComposite::kMaxParts] = {};
    float strongest = -1;
    bool any = false;
    for (const Bound& b : bound_) {
        if (b.composite != composite) continue;
        any = true;
        const InputValueType type = b.control->valueType();
        Vec4 v = InputProcessors::Apply(bindings_[static_cast<size_t>(b.binding)].parsedProcessors,
                                        b.control->value(), type);
        float m = InputMagnitude(v, type);
        // Two parts of one name are alternatives: the most actuated one counts.
        InputComposite::Part& part = parts[b.part];
        if (!seen[b.part]) part.type = type;
        // With two "up" parts at 0 and 1, the second counts. The seen test lets the first reading
        // in even when its magnitude is 0.
        if (!seen[b.part] || m > part.magnitude) {
            part.value = v;
            part.magnitude = m;
        }
        seen[b.part] = true;
        part.isButton |= b.control->IsLayout("Button");
        // The reported control is the strongest among the parts that drive the result. Starting
        // from -1 lets a driving part at rest be reported too.
        if (m > strongest && c.kind.Drives(b.part)) {
            strongest = m;
            r.control = b.control;
        }
        if (b.control->changeStamp() == stamp) r.changed = true;
    }
    if (!any) return r;
    for (int p = 0; p < c.kind.partCount(); ++p)
        parts[p].pressedSince = c.pressedSince[p];
    const InputComposite::Result composed = c.kind.Compose(parts);
    Vec4 v = InputProcessors::Apply(bindings_[static_cast<size_t>(c.binding)].parsedProcessors,
                                    composed.value, composed.type);
    v = InputProcessors::Apply(actions_[static_cast<size_t>(actionIndex)]->parsedProcessors(), v,
                               composed.type);
    r.value = InputValue{v, composed.type, true};
    // A centred kind is measured again after the processors; the others keep the magnitude Compose
    // gave, which processors do not alter.
    r.magnitude = c.kind.centred() ? InputMagnitude(v, composed.type) : composed.magnitude;
    return r;
}

// Records when each part went down. If part 0 is pressed at stamp 5 and part 1 at stamp 9, the
// result is 5 and 9, because a held part keeps its first stamp. Alternatives for one part are
// merged by their maximum, so the stamp survives while either is held past the press point.
void InputActionMap::UpdatePressOrder(int composite, uint64_t stamp) {
    Composite& c = composites_[static_cast<size_t>(composite)];
    float m[InputComposite::kMaxParts] = {};
    for (const Bound& b : bound_) {
        if (b.composite != composite) continue;
        const InputValueType type = b.control->valueType();
        Vec4 v = InputProcessors::Apply(bindings_[static_cast<size_t>(b.binding)].parsedProcessors,
                                        b.control->value(), type);
        m[b.part] = std::max(m[b.part], InputMagnitude(v, type));
    }
    for (int p = 0; p < c.kind.partCount(); ++p) {
        if (m[p] < InputAction::kDefaultPressPoint)
            c.pressedSince[p] = 0;
        else if (c.pressedSince[p] == 0)
            c.pressedSince[p] = stamp;
    }
}

// The phase is stored before the callback so that listeners see it on the action. Callers must
// check generation_ afterwards, before using any index or reference into the resolved lists.
void InputActionMap::Raise(InputAction& action, Event<const CallbackContext&>& callback,
                           InputActionPhase phase, double time) {
    action.phase_ = phase;
    // Tick reads this count so as not to perform a continuous action again in the same update.
    if (phase == InputActionPhase::Performed && system_)
        action.performedUpdate_ = system_->updateCount();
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
            if (b.composite >= 0) compositeDirty_[static_cast<size_t>(b.composite)] = 1;
            any = true;
        }
    if (!any) return;
    // All press orders are brought up to date before the first action is evaluated, because
    // ReadComposite passes them to Compose.
    for (size_t c = 0; c < composites_.size(); ++c) {
        if (!compositeDirty_[c]) continue;
        compositeDirty_[c] = 0;
        if (composites_[c].kind.needsPressOrder()) UpdatePressOrder(static_cast<int>(c), stamp);
    }
    const uint64_t generation = generation_;
    for (size_t a = 0; a < actions_.size(); ++a) {
        if (!dirty_[a]) continue;
        dirty_[a] = 0;
        if (Interactive(static_cast<int>(a)))
            ProcessSources(static_cast<int>(a), stamp, time, false);
        else
            Evaluate(*actions_[a], static_cast<int>(a), stamp, time, false);
        if (generation != generation_) {
            // The remaining marks were set from lists that have since been replaced or cleared.
            std::fill(dirty_.begin(), dirty_.end(), 0);
            return;
        }
    }
}

void InputActionMap::RunInitialCheck(uint64_t stamp, double time) {
    if (!initialCheckPending_ || !enabled_ || !system_) return;
    // Cleared before the walk, so that a callback which disables and enables the map again can ask
    // for a new check.
    initialCheckPending_ = false;
    const uint64_t generation = generation_;
    for (size_t a = 0; a < actions_.size(); ++a) {
        if (!actions_[a]->initialStateCheck()) continue;
        if (Interactive(static_cast<int>(a)))
            ProcessSources(static_cast<int>(a), stamp, time, true);
        else
            Evaluate(*actions_[a], static_cast<int>(a), stamp, time, true);
        if (generation != generation_) return;
    }
}

// With force, controls count even if they did not change in this update, which is how ones held
// since before are noticed.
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
            // A change back to rest performs as well, with the resting value; a forced check
            // passes over controls at rest.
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
    // A key at 1 beats a stick at 0.4. The changed flags of all bindings are joined, not just the
    // winner's: when the driving key is let go while another is held, the held one did not change,
    // yet the action must move to it.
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
        // If the callback disabled the map, its actions are already reset to Disabled, and the
        // reset to Waiting below would overwrite that.
        if (stopped()) return;
        action.Reset(InputActionPhase::Waiting);
        return;
    }

    const bool starting = !action.inProgress();
    // Compared before the next lines overwrite the action's value and control.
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
        // The first actuation raises started and performed together; later ones perform only when
        // the value or control moved.
        if (starting || differs) Raise(action, action.performed, InputActionPhase::Performed, time);
        return;
    }
    // Two thresholds keep a wavering trigger from pressing repeatedly. Were the press point 0.5
    // and the ratio 0.8, it would press at 0.5 and ease off only below 0.4.
    const float press = InputAction::kDefaultPressPoint;
    if (!action.pressed_ && best.magnitude >= press) {
        action.pressed_ = true;
        Raise(action, action.performed, InputActionPhase::Performed, time);
    } else if (action.pressed_ && best.magnitude < press * InputAction::kReleaseRatio) {
        action.pressed_ = false;
        // Easing off raises no callback; cancelled comes only when the magnitude reaches 0.
        action.phase_ = InputActionPhase::Started;
    }
}

} // namespace engine
