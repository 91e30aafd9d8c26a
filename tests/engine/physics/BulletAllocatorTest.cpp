// Bullet's blocks from the size-class lists: aligned as asked, reused once freed, and blocks
// from Bullet's default allocator (handed out before ours took over) freed through ours.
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
    if (r.size <= 1024 && r.alignment <= 16) {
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
                                         Request{100000, 16}, Request{48, 64}));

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
