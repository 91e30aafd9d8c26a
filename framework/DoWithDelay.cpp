/*
 * The form without arguments; the header's templates follow the same steps.
 */
#include "framework/DoWithDelay.h"

namespace delayed_call_detail {
void MissingCallback() {
    throw engine::NullReferenceError("The delayed call has no callback to call");
}
} // namespace delayed_call_detail

engine::Routine DoWithDelay(engine::Component& component, std::function<void()> method,
                            float time) {
    // Taken before the wait, so switching the component off and on again, a disable count going
    // from 2 to 3, still cancels the call.
    const delayed_call_detail::StayedOn stayedOn(component);
    co_await engine::WaitForSecondsRealtime(time);
    if (!stayedOn()) co_return;
    if (!method) delayed_call_detail::MissingCallback();
    method();
}
