// Counts the heap allocations of the whole process, and of the counting thread alone, while a
// CountAllocations lives: every form of operator new (the program's global operator new is
// replaced by AllocationCounter.cpp, which only the programs that count link), plus whatever a
// library's own allocator hook sends through CountedMalloc (Bullet's btAlignedAllocSetCustom,
// Detour's dtAllocSetCustom).
#pragma once

#include <cstddef>

namespace testing_support {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    // Allocations (and bytes asked for) since this counter was made; counters may nest.
    std::size_t count() const;
    std::size_t bytes() const;
    // Allocations this thread made since then: a driver's own threads allocate as they please.
    std::size_t countOnThisThread() const;

private:
    std::size_t startCount_;
    std::size_t startBytes_;
    std::size_t startThreadCount_;
};

// malloc and free for a library's allocator hook; counted like operator new. Returns null when
// out of memory, as those hooks expect.
void* CountedMalloc(std::size_t size) noexcept;
void CountedFree(void* p) noexcept;

} // namespace testing_support
