// Game state kept in statics registers a reset here; every new World runs them all, so each
// test and each autoplay run starts from the construction defaults.
#pragma once

namespace engine {

class StaticResets {
public:
    static void Register(void (*reset)());
    static void RunAll();
};

} // namespace engine

#define HG_CONCAT_INNER(a, b) a##b
#define HG_CONCAT(a, b) HG_CONCAT_INNER(a, b)
// HG_STATIC_RESET([] { Foo::instance = nullptr; });
#define HG_STATIC_RESET(fn)                                                                        \
    static const bool HG_CONCAT(hg_static_reset_, __LINE__) =                                      \
        (::engine::StaticResets::Register(fn), true)
