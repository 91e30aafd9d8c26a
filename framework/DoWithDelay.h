// Delayed calls: a routine that waits `time` seconds of real time (unaffected by the time scale;
// 0 or less waits for the next frame) and then calls `method` once. The caller starts it on one
// of its components, which owns it: if that component is destroyed or its entity deactivated
// during the wait, the call never happens.
//   StartRoutine(DoWithDelay(*this, [this] { Loose(); }, 1.0f));
// The component argument only says where the caller will run it. A missing callback fails when
// the wait ends, with the engine's null-reference error.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Routine.h"

#include <functional>
#include <type_traits>

namespace delayed_call_detail {
[[noreturn]] void MissingCallback();
}

engine::Routine DoWithDelay(engine::Component& component, std::function<void()> method, float time);

template <class T>
engine::Routine DoWithDelay(engine::Component& component,
                            std::type_identity_t<std::function<void(T)>> method, T parameter,
                            float time) {
    (void)component;
    co_await engine::WaitForSecondsRealtime(time);
    if (!method) delayed_call_detail::MissingCallback();
    method(parameter);
}

template <class T>
engine::Routine DoWithDelay(engine::Component& component,
                            std::type_identity_t<std::function<void(T, T)>> method, T parameter,
                            T parameter2, float time) {
    (void)component;
    co_await engine::WaitForSecondsRealtime(time);
    if (!method) delayed_call_detail::MissingCallback();
    method(parameter, parameter2);
}
