// The list of game state kept in statics (see Static.h). Every new World, and the end of every
// World, puts each listed static back to its default, so each test and each autoplay run
// starts from the construction defaults.
#pragma once

#include <cstddef>

namespace engine {

class StaticResets {
public:
    using ResetFn = void (*)(void* object);

    // Called by a static when it is constructed and destroyed; Static<T> does both.
    static void Register(void* object, ResetFn reset);
    static void Unregister(void* object);
    static void RunAll();
    static size_t Count();
};

} // namespace engine

#define HG_CONCAT_INNER(a, b) a##b
#define HG_CONCAT(a, b) HG_CONCAT_INNER(a, b)
