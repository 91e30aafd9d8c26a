// What counts as an empty reference for the list and field utilities: a Ref that reads as none
// (never set, or its object destroyed), a null pointer, an empty smart pointer or callback.
#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <memory>

namespace reference_detail {

template <class T>
bool IsEmpty(const engine::Ref<T>& r) {
    return !r;
}
template <class T>
bool IsEmpty(T* p) {
    return p == nullptr;
}
template <class T>
bool IsEmpty(const std::shared_ptr<T>& p) {
    return !p;
}
template <class T>
bool IsEmpty(const std::unique_ptr<T>& p) {
    return !p;
}
template <class F>
bool IsEmpty(const std::function<F>& f) {
    return !f;
}

} // namespace reference_detail
