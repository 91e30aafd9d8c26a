// Counts heap allocations (operator new and Detour's allocator) while a CountAllocations lives.
#pragma once

namespace navigation_test {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long count() const;
};

} // namespace navigation_test
