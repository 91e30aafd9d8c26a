// Bullet's blocks from the size-class lists: aligned as asked, reused once freed (small and large
// sizes alike), and blocks from Bullet's default allocator (handed out before ours took over)
// freed through ours.
#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace engine::bridge;

struct Request {
    size_t size;
    int alignment;
};

class BulletAllocatorSizes : public testing::TestWithParam<Request> {};

TEST_P(BulletAllocatorSizes, AlignedWritableAndReusedOnceFreed) {
    const Request r = GetParam();
    void* a = BulletAllocate(r.size, r.alignment);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % static_cast<uintptr_t>(r.alignment), 0u);
    std::memset(a, 0xAB, r.size); // the whole block is ours to write (the sanitizers watch)
    void* b = BulletAllocate(r.size, r.alignment);
    EXPECT_NE(a, b);
    std::memset(b, 0xCD, r.size);
    EXPECT_EQ(static_cast<unsigned char*>(a)[r.size - 1], 0xAB) << "the blocks overlap";
    BulletFree(b);
    BulletFree(a);
    if (r.alignment <= 16) {
        const size_t before = BulletHeapBlocks();
        void* again = BulletAllocate(r.size, r.alignment);
        EXPECT_EQ(again, a) << "the last block freed of that size comes back first";
        EXPECT_EQ(BulletHeapBlocks(), before);
        BulletFree(again);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, BulletAllocatorSizes,
                         testing::Values(Request{1, 16}, Request{16, 16}, Request{17, 16},
                                         Request{72, 16}, Request{1024, 16}, Request{1025, 16},
                                         Request{2048, 16}, Request{100000, 16}, Request{48, 64}));

// Bullet grows an array by reserving the exact new count: the grown array takes the block the
// old one gave back, so the heap sees a few blocks per power of two the first time and none when
// the array grows the same way again (the next island, the next level).
TEST(BulletAllocator, AnArrayGrownByOneReusesTheBlocksItGaveBack) {
    constexpr size_t kElement = 176; // a solver body
    auto grow = [] {
        const size_t before = BulletHeapBlocks();
        void* array = BulletAllocate(30 * kElement, 16);
        for (size_t n = 31; n <= 200; ++n) {
            void* grown = BulletAllocate(n * kElement, 16);
            std::memset(grown, 0x5A, n * kElement);
            BulletFree(array);
            array = grown;
        }
        BulletFree(array);
        return BulletHeapBlocks() - before;
    };
    // 5,280 bytes to 35,200: the 8, 16, 32 and 64 KiB classes, two blocks each at the most.
    EXPECT_LE(grow(), 8u);
    EXPECT_EQ(grow(), 0u);
}

// Contact pairs come and go by the thousand: a small class that runs out takes a quarter more
// than it has out in one go, so handing out a thousand blocks visits the heap a few dozen times
// at most, and every block is a block of its own.
TEST(BulletAllocator, SmallClassesGrowByAQuarterAtATime) {
    constexpr size_t kSize = 200, kCount = 1000;
    const size_t before = BulletHeapBlocks();
    std::vector<void*> blocks;
    for (size_t i = 0; i < kCount; ++i) {
        blocks.push_back(BulletAllocate(kSize, 16));
        std::memset(blocks.back(), static_cast<int>(i & 0xFF), kSize);
    }
    EXPECT_LE(BulletHeapBlocks() - before, 24u);
    for (size_t i = 0; i < kCount; ++i)
        ASSERT_EQ(static_cast<unsigned char*>(blocks[i])[kSize - 1], i & 0xFF)
            << "overlap at " << i;
    for (void* p : blocks)
        BulletFree(p);
    const size_t warm = BulletHeapBlocks();
    for (void*& p : blocks)
        p = BulletAllocate(kSize, 16);
    EXPECT_EQ(BulletHeapBlocks(), warm);
    for (void* p : blocks)
        BulletFree(p);
}

TEST(BulletAllocator, BlocksOfBulletsDefaultAllocatorAreFreedThroughOurs) {
    // Bullet's default: a malloc'd block with the raw address just before the aligned one.
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    std::vector<void*> before;
    for (size_t size : {8u, 64u, 4096u})
        before.push_back(btAlignedAlloc(size, 16));
    InstallBulletAllocator();
    btAlignedAllocSetCustomAligned(BulletAllocate, BulletFree); // as installed, even if it was
    for (void* p : before)
        btAlignedFree(p); // a wrong free here is a crash or a sanitizer report
    void* ours = btAlignedAlloc(64, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ours) % 16, 0u);
    btAlignedFree(ours);
}

} // namespace
