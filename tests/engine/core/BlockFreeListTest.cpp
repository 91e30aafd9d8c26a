#include "engine/core/BlockFreeList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using engine::BlockFreeList;

namespace {

struct Growth {
    size_t size, minimum, count;
    size_t maxHeap; // heap allocations on the way to `count` blocks out at once
};

class BlockFreeListGrowth : public testing::TestWithParam<Growth> {};

// Every block is its own, aligned and writable; the heap is visited a few times on the way to
// the peak (once per block when asked to take one at a time) and never again for the same peak.
TEST_P(BlockFreeListGrowth, ReachesItsPeakInFewHeapVisitsAndStaysThere) {
    const Growth g = GetParam();
    BlockFreeList list;
    std::vector<void*> out;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < g.count; ++i) {
            out.push_back(list.Take(g.size, g.minimum));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(out.back()) % 16, 0u);
            std::memset(out.back(), static_cast<int>(i & 0xFF), g.size);
        }
        for (size_t i = 0; i < g.count; ++i)
            ASSERT_EQ(static_cast<unsigned char*>(out[i])[g.size - 1], i & 0xFF) << "overlap";
        EXPECT_EQ(std::set<void*>(out.begin(), out.end()).size(), g.count);
        EXPECT_LE(list.heapAllocations(), g.maxHeap) << "round " << round;
        for (void* p : out)
            list.Give(p);
        out.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Peaks, BlockFreeListGrowth,
                         testing::Values(Growth{24, 8, 1000, 24}, Growth{64, 8, 5, 1},
                                         Growth{1, 8, 100, 12}, Growth{4096, 1, 20, 20}));

TEST(BlockFreeList, TheLastBlockGivenBackComesOutFirst) {
    BlockFreeList list;
    void* a = list.Take(48);
    void* b = list.Take(48);
    list.Give(a);
    list.Give(b);
    EXPECT_EQ(list.Take(48), b);
    EXPECT_EQ(list.Take(48), a);
    EXPECT_EQ(list.heapAllocations(), 1u);
}

} // namespace
