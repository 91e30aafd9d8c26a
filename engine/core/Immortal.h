// Immortal<T>: a static that is built before anything runs and never destroyed, for pools that
// objects torn down late at exit (after static destruction has begun) still give blocks back to.
#pragma once

namespace engine {

template <class T>
union Immortal {
    constexpr Immortal() : value() {}
    ~Immortal() {}
    T value;
};

} // namespace engine
