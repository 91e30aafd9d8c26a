// A callback that may belong to an engine object. A facade keeps callbacks across frames (the
// pending advertisement callback); one whose owner has been destroyed by then is skipped
// instead of calling into a dead component. A plain callable has no owner and always runs.
//   OwnedCallback<> cb = OwnedCallback<>::Member<&MainController::InterstitialClosed>(this);
//   OwnedCallback<bool> cb = [](bool gotReward) { ... };
#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace Brackenfold {

template <class... Args>
class OwnedCallback {
public:
    OwnedCallback() = default;
    OwnedCallback(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, OwnedCallback> &&
                                                std::is_invocable_v<F&, Args...>>>
    OwnedCallback(F&& f) : fn_(std::forward<F>(f)) {}
    template <class F>
    OwnedCallback(const engine::Object& owner, F&& f)
        : fn_(std::forward<F>(f)), slot_(owner.slot()), generation_(owner.generation()),
          owned_(true) {}

    template <auto Method, class C>
    static OwnedCallback Member(C* object) {
        return OwnedCallback(*object, [object](Args... args) { (object->*Method)(args...); });
    }

    // Set, and its owner (if it has one) still exists.
    explicit operator bool() const {
        return fn_ && (!owned_ || engine::ObjectTable::Alive(slot_, generation_));
    }
    bool ownerGone() const { return owned_ && !engine::ObjectTable::Alive(slot_, generation_); }

    // Runs it when it is set and its owner is alive; otherwise does nothing.
    void operator()(Args... args) const {
        if (*this) fn_(args...);
    }

private:
    std::function<void(Args...)> fn_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool owned_ = false;
};

} // namespace Brackenfold
