// Actions driven by interactions. Each control of a plain binding, and each composite, is a
// source with its own run of interactions (the binding's, then the action's). The first
// interaction to start drives the action; what the others do meanwhile is not heard. When the
// driving one cancels while another is under way, that one drives on without a callback; when
// one finishes by performing, the others start afresh.
#include "engine/input/InputActionMap.h"

#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

// One binding with interactions is enough to make its whole action interactive, so its other
// bindings are then handled through sources as well. Pass-through actions stay out: AddAction
// gives them no interactions, and the type test here ignores those of their bindings.
void InputActionMap::MarkInteractive() {
    interactive_.assign(actions_.size(), 0);
    for (size_t a = 0; a < actions_.size(); ++a)
        interactive_[a] = !actionInteractions_[a].empty();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (extras_[i].interactions.empty()) continue;
        const int a = ActionIndexFor(bindings_[i]);
        if (a >= 0 && actions_[static_cast<size_t>(a)]->type() != InputActionType::PassThrough)
            interactive_[static_cast<size_t>(a)] = 1;
    }
}

// Copies the interactions, so each source keeps its own progress. With 4 entries present, 1 of the
// binding's and 2 of the action's, the run has first 4 and count 3, covering indices 4 to 6.
void InputActionMap::BuildSources(int binding, int action, int bound, int composite,
                                  const InputControl* control) {
    const int first = static_cast<int>(interactions_.size());
    const auto& own = extras_[static_cast<size_t>(binding)].interactions;
    const auto& shared = actionInteractions_[static_cast<size_t>(action)];
    interactions_.insert(interactions_.end(), own.begin(), own.end());
    interactions_.insert(interactions_.end(), shared.begin(), shared.end());
    // A binding without interactions still needs one to be heard beside those that have them, so
    // it gets the default for the action's type.
    if (own.empty() && shared.empty())
        interactions_.push_back(actions_[static_cast<size_t>(action)]->type() ==
                                        InputActionType::Button
                                    ? InputInteraction::ForButton()
                                    : InputInteraction::ForValue());
    sources_.push_back({action, binding, bound, composite, control, first,
                        static_cast<int>(interactions_.size()) - first});
}

// A re-resolve (a device came or went, the mask changed) keeps what is under way on the
// sources still there.
void InputActionMap::CarryOver(const std::vector<Source>& oldSources,
                               const std::vector<InputInteraction>& oldInteractions,
                               const std::vector<int>& oldOwners) {
    // Maps old interaction indices to new ones, -1 for those whose source is gone. If a run moves
    // from first 2 to first 0, old index 3 becomes 1, and an owner of 3 follows it.
    std::vector<int> moved(oldInteractions.size(), -1);
    // Composite sources have a null control and so match by binding alone. Equal counts keep the
    // copy within both runs.
    for (const Source& s : sources_)
        for (const Source& o : oldSources)
            if (o.binding == s.binding && o.control == s.control && o.count == s.count)
                for (int k = 0; k < s.count; ++k) {
                    interactions_[static_cast<size_t>(s.first + k)] =
                        oldInteractions[static_cast<size_t>(o.first + k)];
                    moved[static_cast<size_t>(o.first + k)] = s.first + k;
                }
    for (size_t a = 0; a < actions_.size(); ++a) {
        const int old = a < oldOwners.size() ? oldOwners[a] : -1;
        if (old < 0) continue;
        owner_[a] = moved[static_cast<size_t>(old)];
        // The driving interaction went away with its source, so the action starts over.
        if (owner_[a] < 0)
            actions_[a]->Reset(enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled);
    }
}

InputActionMap::Reading InputActionMap::ReadSource(const Source& s, uint64_t stamp) const {
    return s.composite >= 0 ? ReadComposite(s.composite, s.action, stamp)
                            : ReadBinding(bound_[static_cast<size_t>(s.bound)], s.action, stamp);
}

// The runs lie end to end and cover interactions_ completely, so an index within it has exactly
// one source; callers rely on that and do not test for -1.
int InputActionMap::SourceOf(int interaction) const {
    for (size_t s = 0; s < sources_.size(); ++s)
        if (interaction >= sources_[s].first && interaction < sources_[s].first + sources_[s].count)
            return static_cast<int>(s);
    return -1;
}

// Feeds the reading to every interaction of a changed source, even while another one drives the
// action, so that their progress is there if the driver cancels.
void InputActionMap::ProcessSources(int action, uint64_t stamp, double time, bool force) {
    const uint64_t generation = generation_;
    for (size_t s = 0; s < sources_.size(); ++s) {
        if (sources_[s].action != action) continue;
        const Reading r = ReadSource(sources_[s], stamp);
        if (r.magnitude < 0 || !(r.changed || force)) continue;
        for (int k = 0; k < sources_[s].count; ++k) {
            const int i = sources_[s].first + k;
            InputInteraction::Changes changes;
            interactions_[static_cast<size_t>(i)].Process(r.magnitude, true, time, changes);
            Apply(action, i, changes, r, time);
            // The callback may have rebuilt sources_, so it must not be indexed again after this.
            if (generation != generation_ || !enabled_) return;
        }
    }
}

// Turns the changes reported by interaction i into the action's phases and callbacks, in their
// order. owner_ decides who is heard: it is claimed on the first start or perform and released on
// cancel or end.
void InputActionMap::Apply(int a, int i, const InputInteraction::Changes& changes, const Reading& r,
                           double time) {
    using Change = InputInteraction::Change;
    InputAction& action = *actions_[static_cast<size_t>(a)];
    int& owner = owner_[static_cast<size_t>(a)];
    const uint64_t generation = generation_;
    auto stopped = [&] { return generation != generation_ || !enabled_; };
    auto take = [&] {
        action.value_ = r.value;
        action.activeControl_ = r.control;
        action.pressed_ = r.magnitude >= InputAction::kDefaultPressPoint;
    };
    // Interaction i is left out of the reset, as it reported its own end; the others lose their
    // progress.
    auto end = [&] {
        for (const Source& s : sources_)
            if (s.action == a)
                for (int k = 0; k < s.count; ++k)
                    if (s.first + k != i) interactions_[static_cast<size_t>(s.first + k)].Reset();
        owner = -1;
        action.Reset(InputActionPhase::Waiting);
    };
    for (int c = 0; c < changes.count; ++c) {
        if (owner >= 0 && owner != i) return; // another interaction drives the action
        const Change change = changes.items[c];
        if (change == Change::Cancel) {
            // An interaction that never drove the action has nothing to cancel.
            if (owner != i) continue;
            // Another interaction under way takes over quietly.
            int next = -1;
            // The first one in progress wins, in the order of sources and then within each run.
            for (const Source& s : sources_)
                for (int k = 0; s.action == a && k < s.count && next < 0; ++k)
                    if (s.first + k != i &&
                        interactions_[static_cast<size_t>(s.first + k)].inProgress())
                        next = s.first + k;
            if (next >= 0) {
                owner = next;
                const Source& s = sources_[static_cast<size_t>(SourceOf(next))];
                // r belongs to the source that cancelled, so the new driver's source is read
                // instead. The stamp does not matter, as the changed flag is not used.
                const Reading taken = ReadSource(s, 0);
                action.value_ = taken.value;
                action.activeControl_ = taken.control;
                action.phase_ = InputActionPhase::Started;
                // One that performed while unheard is announced now; one that has only started
                // takes over silently.
                if (interactions_[static_cast<size_t>(next)].phase() ==
                    InputActionPhase::Performed) {
                    Raise(action, action.performed, InputActionPhase::Performed, time);
                    if (stopped()) return;
                }
                return;
            }
            take();
            Raise(action, action.cancelled, InputActionPhase::Cancelled, time);
            if (stopped()) return;
            // Released only after the callback; a later change in the same list can then start the
            // action anew.
            owner = -1;
            action.Reset(InputActionPhase::Waiting);
            continue;
        }
        take();
        // A perform without a start before it also comes through here, so started is raised first
        // in either case.
        if (owner < 0) {
            owner = i;
            action.startTime_ = time;
            Raise(action, action.started, InputActionPhase::Started, time);
            if (stopped()) return;
        }
        if (change == Change::Start) continue;
        Raise(action, action.performed, InputActionPhase::Performed, time);
        if (stopped()) return;
        if (change == Change::PerformAndEnd) end();
    }
    // Quiet moves (a press eased off) and the latest value of the driving control.
    if (owner == i && action.inProgress()) {
        action.phase_ = interactions_[static_cast<size_t>(i)].phase();
        take();
    }
}

// Covers what happens without a control changing: repeated performs of continuous actions, then
// interactions that wait for time to pass.
void InputActionMap::Tick(double time) {
    if (!enabled_ || !system_) return;
    const uint64_t generation = generation_;
    // Actions of the older "continuous" kind perform on every update while actuated.
    for (size_t a = 0; a < actions_.size(); ++a) {
        InputAction& action = *actions_[a];
        // An action that performed during this update is passed over, so it does not perform
        // twice.
        if (!action.desc_.continuous || action.phase_ != InputActionPhase::Performed ||
            action.performedUpdate_ == system_->updateCount())
            continue;
        Raise(action, action.performed, InputActionPhase::Performed, time);
        if (generation != generation_ || !enabled_) return;
    }
    for (size_t i = 0; i < interactions_.size(); ++i) {
        if (!interactions_[i].waitsOnClock()) continue;
        InputInteraction::Changes changes;
        interactions_[i].Tick(time, changes);
        if (changes.count == 0) continue;
        const Source& s = sources_[static_cast<size_t>(SourceOf(static_cast<int>(i)))];
        const int action = s.action;
        // No control needs to have changed, so the source is read for its present value only.
        Apply(action, static_cast<int>(i), changes, ReadSource(s, 0), time);
        if (generation != generation_ || !enabled_) return;
    }
}

} // namespace engine
