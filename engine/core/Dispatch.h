// The guarded dispatcher: every step, callback, routine resume and tween callback the engine
// calls goes through it. A handler that throws is stopped there; one line is logged and the
// engine carries on with the next handler. The steps already done stay done.
#pragma once

#include <exception>
#include <utility>

namespace engine {

// Logs one line for a failed handler: "<Kind>: <message>".
void ReportFailure(std::exception_ptr error) noexcept;

template <class F>
bool Guarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ReportFailure(std::current_exception());
        return false;
    }
}

} // namespace engine
