// TweenCallback: a parameterless callback held inline (no heap), for tween completion, update
// and kill steps and for callbacks placed in sequences.
//
//   TweenCallback::Member<&Coin::Arrived>(this)   // skipped once `this` is destroyed
//   TweenCallback([this, index] { Count(index); }, this)
//   TweenCallback([] { ... })
//
// A callable must fit in kCapacity bytes; a larger one is a compile error (capture less, or
// capture a Ref and look the rest up). With an owner object given (or deduced for member
// callbacks of engine objects), the callback is skipped once that object has been destroyed.
#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class TweenCallback {
public:
    static constexpr size_t kCapacity = 48;

    TweenCallback() = default;

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenCallback> &&
                                                std::is_invocable_r_v<void, std::decay_t<F>&>>>
    TweenCallback(F&& f, const Object* owner = nullptr) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= kCapacity,
                      "tween callback too large to store inline: capture fewer values");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "tween callback over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<Fn>,
                      "tween callback must be nothrow movable");
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        invoke_ = [](void* p) { (*static_cast<Fn*>(p))(); };
        if constexpr (!std::is_trivially_copyable_v<Fn> || !std::is_trivially_destructible_v<Fn>)
            manage_ = [](void* dst, void* src) {
                if (src) {
                    ::new (dst) Fn(std::move(*static_cast<Fn*>(src)));
                    static_cast<Fn*>(src)->~Fn();
                } else {
                    static_cast<Fn*>(dst)->~Fn();
                }
            };
        SetOwner(owner);
    }

    // A member function of an object; an engine object's destruction makes it skipped.
    template <auto Method, class C>
    static TweenCallback Member(C* object) {
        TweenCallback cb;
        using Target = std::remove_const_t<C>;
        ::new (static_cast<void*>(cb.storage_)) Target*(const_cast<Target*>(object));
        cb.invoke_ = [](void* p) { ((*static_cast<Target**>(p))->*Method)(); };
        if constexpr (std::is_base_of_v<Object, C>)
            cb.SetOwner(object);
        else if constexpr (std::is_polymorphic_v<C>)
            cb.SetOwner(dynamic_cast<const Object*>(object));
        return cb;
    }

    TweenCallback(TweenCallback&& o) noexcept { MoveFrom(o); }
    TweenCallback& operator=(TweenCallback&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    // False when an owner was given and it has been destroyed.
    bool OwnerAlive() const {
        return ownerSlot_ == 0 || ObjectTable::Alive(ownerSlot_, ownerGeneration_);
    }
    // Runs the callable unless it is empty or its owner is gone.
    void operator()() {
        if (invoke_ && OwnerAlive()) invoke_(storage_);
    }
    void Reset() {
        if (manage_) manage_(storage_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
        ownerSlot_ = ownerGeneration_ = 0;
    }

private:
    void SetOwner(const Object* owner) {
        if (!owner) return;
        ownerSlot_ = owner->slot();
        ownerGeneration_ = owner->generation();
    }
    void MoveFrom(TweenCallback& o) {
        if (o.manage_)
            o.manage_(storage_, o.storage_);
        else if (o.invoke_)
            std::memcpy(storage_, o.storage_, kCapacity);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        ownerSlot_ = o.ownerSlot_;
        ownerGeneration_ = o.ownerGeneration_;
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
        o.ownerSlot_ = o.ownerGeneration_ = 0;
    }

    alignas(std::max_align_t) unsigned char storage_[kCapacity];
    void (*invoke_)(void*) = nullptr;
    void (*manage_)(void* dst, void* src) = nullptr; // relocate (src set) or destroy (src null)
    uint32_t ownerSlot_ = 0;
    uint32_t ownerGeneration_ = 0;
};

} // namespace engine
