// Owned<T>: sole ownership of a plain object that is not a scene object (a wrapper a shared
// asset builds, say). Like std::unique_ptr, except that using an empty one throws
// NullReferenceError, as an empty Ref does, so a failed build is a logged error, not a crash.
#pragma once

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"

#include <memory>

namespace engine {

template <class T>
class Owned {
public:
    Owned() = default;
    Owned(std::nullptr_t) {}
    Owned(std::unique_ptr<T> p) : p_(std::move(p)) {}
    Owned& operator=(std::unique_ptr<T> p) {
        p_ = std::move(p);
        return *this;
    }

    T* get() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        if (!p_)
            throw NullReferenceError("The " + std::string(TypeName<T>()) +
                                     " is missing or was destroyed");
        return *p_;
    }
    void reset() { p_.reset(); }
    bool operator==(std::nullptr_t) const { return !p_; }

private:
    std::unique_ptr<T> p_;
};

} // namespace engine
