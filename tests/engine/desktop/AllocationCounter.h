// Counts heap allocations made through operator new on this thread while it lives (the
// desktop test program's own operator new, in AllocationCounter.cpp).
#pragma once

#include <cstddef>

namespace desktop_test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    size_t count() const;
    // False where allocations cannot be counted (under AddressSanitizer).
    static bool counting();

private:
    size_t start_;
};

} // namespace desktop_test
