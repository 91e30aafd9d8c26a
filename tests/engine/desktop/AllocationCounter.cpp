// Replaces the global operator new of this test program so tests can see allocations.
#include "tests/engine/desktop/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Under AddressSanitizer the sanitizer's own operator new stays: the GL driver's code generator
// allocates through it and frees through operator delete, and the two must match.
#if defined(__SANITIZE_ADDRESS__)
#define HEROGATE_COUNTS_ALLOCATIONS 0
#else
#define HEROGATE_COUNTS_ALLOCATIONS 1
#endif

namespace {
thread_local int t_armed = 0;
thread_local size_t t_count = 0;

#if HEROGATE_COUNTS_ALLOCATIONS
void* Allocate(std::size_t n) {
    if (t_armed > 0) ++t_count;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
#endif
} // namespace

#if HEROGATE_COUNTS_ALLOCATIONS
void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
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
#endif

namespace desktop_test {

AllocationCounter::AllocationCounter() : start_(t_count) {
    ++t_armed;
}
AllocationCounter::~AllocationCounter() {
    --t_armed;
}
bool AllocationCounter::counting() {
    return HEROGATE_COUNTS_ALLOCATIONS != 0;
}
size_t AllocationCounter::count() const {
    return t_count - start_;
}

} // namespace desktop_test
