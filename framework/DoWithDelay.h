// Delayed calls: a routine that waits `time` seconds of real time (unaffected by the time scale;
// 0 or less waits for the next frame) and then calls `method` once. The caller starts it on
// `component`, which owns it: if that component is disabled, destroyed or its entity
// deactivated during the wait, the call never happens (even if it is back on by then).
//   StartRoutine(DoWithDelay(*this, [this] { Loose(); }, 1.0f));
// A missing callback fails when the wait ends, with the engine's null-reference error.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <type_traits>

namespace delayed_call_detail {
[[noreturn]] void MissingCallback();

// Whether the component stayed on from the start of the wait to its end. The engine drops the
// routine when the component goes or its entity leaves the hierarchy; switching only the
// component off leaves routines running, so that is checked here.
class StayedOn {
public:
    explicit StayedOn(engine::Component& component)
        : component_(&component), disables_(component.disableCount()) {}
    bool operator()() const {
        const engine::Component* c = component_.Get();
        return c && c->disableCount() == disables_;
    }

private:
    engine::Ref<engine::Component> component_;
    uint32_t disables_;
};
} // namespace delayed_call_detail

engine::Routine DoWithDelay(engine::Component& component, std::function<void()> method, float time);

template <class T>
engine::Routine DoWithDelay(engine::Component& component,
                            std::type_identity_t<std::function<void(T)>> method, T parameter,
                            float time) {
    const delayed_call_detail::StayedOn stayedOn(component);
    co_await engine::WaitForSecondsRealtime(time);
    if (!stayedOn()) co_return;
    if (!method) delayed_call_detail::MissingCallback();
    method(parameter);
}

template <class T>
engine::Routine DoWithDelay(engine::Component& component,
                            std::type_identity_t<std::function<void(T, T)>> method, T parameter,
                            T parameter2, float time) {
    const delayed_call_detail::StayedOn stayedOn(component);
    co_await engine::WaitForSecondsRealtime(time);
    if (!stayedOn()) co_return;
    if (!method) delayed_call_detail::MissingCallback();
    method(parameter, parameter2);
}
