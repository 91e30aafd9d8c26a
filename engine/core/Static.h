// Static<T>: game state kept in a static that starts over with every World. What it is
// constructed with is its default; the definition enlists it with StaticResets, and each new
// world (and the end of each world) puts that default back. The default is written once, at the
// definition, and a static cannot be left out of a reset list by hand.
//
//   engine::Static<int> MyAnalyticsManager::_totalLevelStartCounter{1};
//   engine::Static<engine::Ref<WaveUI>> WaveUI::instance;        // none
//   engine::Static<engine::Event<>> Foo::OnBar{&AddDoNothing};   // made, then prepared
//
// A class type is derived from, so the static is used as the T it holds (members, operators,
// passed as T&). A scalar converts to and from T. A Static is never copied or moved, as the
// reset list holds its address; assigning one to another copies only the value.
#pragma once

#include "engine/core/StaticReset.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class Static;

template <class T>
requires std::is_class_v<T>
class Static<T> : public T {
public:
    using Prepare = void (*)(T&);

    // Default: T().
    Static() : T() {
        Enlist([](Static& s) { s.get() = T(); });
    }
    // Default: T(defaults...), kept as a copy.
    template <class... A,
              std::enable_if_t<(sizeof...(A) > 0) && std::is_constructible_v<T, A...>, int> = 0>
    explicit Static(A&&... defaults)
        : T(defaults...), default_(std::in_place, std::forward<A>(defaults)...) {
        Enlist([](Static& s) { s.get() = *s.default_; });
    }
    // Default: T() with `prepare` run on it, for a default that is not a plain value.
    explicit Static(Prepare prepare) : T(), prepare_(prepare) {
        prepare_(*this);
        Enlist([](Static& s) {
            s.get() = T();
            s.prepare_(s);
        });
    }
    ~Static() { StaticResets::Unregister(this); }

    Static(const Static&) = delete;
    // Assigning one to another copies the value; each keeps its own default.
    Static& operator=(const Static& other) {
        get() = other.get();
        return *this;
    }
    using T::operator=;

    // The held value as a plain T (where a deduced T& is wanted).
    T& get() { return *this; }
    const T& get() const { return *this; }

    void ResetToDefault() { reset_(*this); }

private:
    // Each constructor picks its reset, so a T that cannot be copied never needs to be.
    void Enlist(void (*reset)(Static&)) {
        reset_ = reset;
        StaticResets::Register(this, [](void* p) { static_cast<Static*>(p)->ResetToDefault(); });
    }

    std::optional<T> default_;
    Prepare prepare_ = nullptr;
    void (*reset_)(Static&) = nullptr;
};

template <class T>
requires std::is_scalar_v<T>
class Static<T> {
public:
    Static() : Static(T()) {}
    explicit Static(T value) : value_(value), default_(value) {
        StaticResets::Register(this, [](void* p) { static_cast<Static*>(p)->ResetToDefault(); });
    }
    ~Static() { StaticResets::Unregister(this); }

    Static(const Static&) = delete;
    Static& operator=(const Static& other) { return Set(other.value_); }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }

    Static& operator=(T value) {
        value_ = value;
        return *this;
    }
    // Built-in compound assignments do not look through a conversion; these forward them.
    template <class U>
    Static& operator+=(U v) {
        return Set(value_ + v);
    }
    template <class U>
    Static& operator-=(U v) {
        return Set(value_ - v);
    }
    template <class U>
    Static& operator*=(U v) {
        return Set(value_ * v);
    }
    template <class U>
    Static& operator/=(U v) {
        return Set(value_ / v);
    }
    Static& operator++() { return Set(value_ + 1); }
    Static& operator--() { return Set(value_ - 1); }
    T operator++(int) { return std::exchange(value_, static_cast<T>(value_ + 1)); }
    T operator--(int) { return std::exchange(value_, static_cast<T>(value_ - 1)); }

    void ResetToDefault() { value_ = default_; }

private:
    template <class U>
    Static& Set(U v) {
        value_ = static_cast<T>(v);
        return *this;
    }

    T value_;
    T default_;
};

} // namespace engine
