// Ref<T>: a handle to an engine object (or an interface one implements) that reads as none
// once the object is destroyed. Dereferencing an empty Ref throws NullReferenceError.
#pragma once

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Bind(p); }
    Ref(T& p) { Bind(&p); }

    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other)
        : ptr_(other.Get()), slot_(other.slot()), generation_(other.generation()) {
        if (!ptr_) *this = Ref();
    }

    T* Get() const { return ObjectTable::Alive(slot_, generation_) ? ptr_ : nullptr; }
    explicit operator bool() const { return ObjectTable::Alive(slot_, generation_); }

    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* p = Get();
        if (!p)
            throw NullReferenceError("The " + std::string(TypeName<T>()) +
                                     " reference is missing or was destroyed");
        return *p;
    }

    // Identity compare: two Refs to the same object are equal; every empty Ref equals none.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* p) const { return Get() == p; }

    template <class U>
    Ref<U> As() const {
        if (T* p = Get()) return Ref<U>(dynamic_cast<U*>(p));
        return Ref<U>();
    }

    void Reset() { *this = Ref(); }
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    void Bind(T* p) {
        if (!p) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>)
            o = static_cast<const Object*>(p);
        else
            o = dynamic_cast<const Object*>(p);
        if (!o || !o->alive()) return;
        ptr_ = p;
        slot_ = o->slot();
        generation_ = o->generation();
    }

    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace engine
