// The replaced global operator new of the programs that count allocations. It pairs malloc with
// free, so a program must link this object whole (never as an archive member picked at random).
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Number of living CountAllocations rather than a flag: when a nested one ends, 2 drops to 1 and
// the outer one keeps counting.
std::atomic<int> g_armed{0};
// The totals are never reset; each counter remembers where they stood at its start and reports the
// difference.
std::atomic<std::size_t> g_count{0};
std::atomic<std::size_t> g_bytes{0};
thread_local std::size_t t_count = 0;

// Runs before the memory is requested, so failed attempts count as well. It must not allocate
// through operator new, or it would re-enter itself. Relaxed order is enough because the totals
// guard no other data.
void Count(std::size_t size) {
    if (g_armed.load(std::memory_order_relaxed) > 0) {
        g_count.fetch_add(1, std::memory_order_relaxed);
        g_bytes.fetch_add(size, std::memory_order_relaxed);
        ++t_count;
    }
}

void* Allocate(std::size_t size) {
    if (void* p = testing_support::CountedMalloc(size)) return p;
    throw std::bad_alloc();
}

// Over-aligned types (pooled records, Bullet's vectors) come through the aligned forms.
void* AllocateAlignedOrNull(std::size_t size, std::align_val_t align) noexcept {
    Count(size);
    void* p = nullptr;
    // posix_memalign needs a multiple of the pointer size: with 8-byte pointers an alignment of 4
    // is raised to 8, while 32 stays 32.
    const std::size_t a = std::max(sizeof(void*), static_cast<std::size_t>(align));
    return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAlignedOrNull(size, align)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// The nothrow forms too: a library that allocates through them (the software GL's compiler) and
// frees through plain delete must meet the same malloc and free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Null is passed on to the caller, since a nothrow form reports failure that way instead of
    // throwing.
    return testing_support::CountedMalloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return testing_support::CountedMalloc(size);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAlignedOrNull(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAlignedOrNull(size, align);
}
// The language calls the nothrow deletes when a constructor throws inside a matching nothrow new
// expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is not needed, as free finds the block from its pointer; null is accepted and does
// nothing.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Memory from posix_memalign is released by plain free, so the aligned forms need no separate
// path.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace testing_support {

// The starting totals are read before the body arms counting.
CountAllocations::CountAllocations()
    : startCount_(g_count.load(std::memory_order_relaxed)),
      startBytes_(g_bytes.load(std::memory_order_relaxed)), startThreadCount_(t_count) {
    g_armed.fetch_add(1, std::memory_order_relaxed);
}

CountAllocations::~CountAllocations() {
    g_armed.fetch_sub(1, std::memory_order_relaxed);
}

// With nested counters, if the outer sees 3 allocations before the inner starts and 2 after, the
// inner reports 2 and the outer 5.
std::size_t CountAllocations::count() const {
    return g_count.load(std::memory_order_relaxed) - startCount_;
}

std::size_t CountAllocations::bytes() const {
    return g_bytes.load(std::memory_order_relaxed) - startBytes_;
}

// Call this on the thread that made the counter: t_count differs per thread, and the start value
// belongs to that one.
std::size_t CountAllocations::countOnThisThread() const {
    return t_count - startThreadCount_;
}

void* CountedMalloc(std::size_t size) noexcept {
    Count(size);
    // malloc(0) may return null, which callers would take for out of memory, so one byte is
    // requested; the byte total still grows by 0.
    return std::malloc(size ? size : 1);
}

// Frees are not counted, so count() and bytes() never go down.
void CountedFree(void* p) noexcept {
    std::free(p);
}

} // namespace testing_support
