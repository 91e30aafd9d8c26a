/*
 * Replaces the global operator new and delete, and hooks Detour's allocator, so that heap requests
 * raise one shared counter while a CountAllocations object is alive. Its constructor zeroes the
 * counter before arming it, and its destructor disarms it; use one object at a time, as they share
 * both globals.
 */
#include "tests/engine/navigation/AllocationCounter.h"

#include <DetourAlloc.h>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};

void* Counted(std::size_t size) {
    if (g_armed.load(std::memory_order_relaxed)) g_count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so at least one byte is asked
    // for.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* DetourCounted(size_t size, dtAllocHint) {
    if (g_armed.load(std::memory_order_relaxed)) g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

} // namespace

void* operator new(std::size_t size) {
    return Counted(size);
}
void* operator new[](std::size_t size) {
    return Counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace navigation_test {

CountAllocations::CountAllocations() {
    dtAllocSetCustom(DetourCounted, std::free);
    g_count = 0;
    g_armed = true;
}

CountAllocations::~CountAllocations() {
    g_armed = false;
}

long CountAllocations::count() const {
    return g_count.load();
}

} // namespace navigation_test
