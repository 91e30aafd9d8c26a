// Replaces the global operator new of this test program so tests can see allocations.
#include "tests/engine/desktop/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int t_armed = 0;
thread_local size_t t_count = 0;

void* Allocate(std::size_t n) {
    if (t_armed > 0) ++t_count;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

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

namespace desktop_test {

AllocationCounter::AllocationCounter() : start_(t_count) {
    ++t_armed;
}
AllocationCounter::~AllocationCounter() {
    --t_armed;
}
size_t AllocationCounter::count() const {
    return t_count - start_;
}

} // namespace desktop_test
