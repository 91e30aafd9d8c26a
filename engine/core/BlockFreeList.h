// BlockFreeList: blocks of one size recycled through a free list, for the engine's pools (routine
// frames, the physics library's blocks). When the list runs dry it takes a slab of a quarter more
// blocks than are out (at least `minimum`) in one heap allocation, so a use that grows a little
// past its old peak (a crowd a little denser, a few more routines at once) finds blocks waiting,
// and the heap is visited a logarithmic number of times on the way to any peak. Nothing goes
// back to the heap before the list itself goes. Blocks are 16-byte aligned. For the game thread.
#pragma once

#include <cstddef>

namespace engine {

class BlockFreeList {
public:
    constexpr BlockFreeList() = default;
    ~BlockFreeList();
    BlockFreeList(const BlockFreeList&) = delete;
    BlockFreeList& operator=(const BlockFreeList&) = delete;

    // `size` is rounded up to a multiple of 16; `minimum` 1 takes one block at a time (for
    // large blocks, where a spare is costly).
    void* Take(size_t size, size_t minimum = 8);
    void Give(void* block);
    // Heap allocations made so far (a slab counts once).
    size_t heapAllocations() const { return heap_; }

private:
    struct Free {
        Free* next;
    };
    Free* first_ = nullptr;
    Free* slabs_ = nullptr; // every slab taken, newest first
    size_t out_ = 0;
    size_t heap_ = 0;
};

} // namespace engine
