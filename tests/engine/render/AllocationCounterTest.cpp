// The shared allocation counter itself: every zero-allocation test in this tree trusts it, and a
// counter that misses allocations would let all of them pass.
#include "tests/support/AllocationCounter.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <thread>

namespace {

using testing_support::CountAllocations;

// Keeps the compiler from dropping an allocation it can see is unused.
void* volatile g_sink = nullptr;

struct alignas(64) Wide {
    char bytes[64];
};

TEST(AllocationCounter, CountsEveryFormOfNewAndTheLibraryHookWithTheirSizes) {
    CountAllocations counter;
    g_sink = ::operator new(10);
    ::operator delete(g_sink);
    g_sink = ::operator new[](20);
    ::operator delete[](g_sink);
    Wide* wide = new Wide;
    g_sink = wide;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
    delete wide;
    Wide* wides = new Wide[2];
    g_sink = wides;
    delete[] wides;
    g_sink = testing_support::CountedMalloc(30);
    testing_support::CountedFree(g_sink);
    EXPECT_EQ(counter.count(), 5u);
    EXPECT_EQ(counter.bytes(), 10u + 20 + 64 + 128 + 30);
}

TEST(AllocationCounter, CountsOnlyWhileAliveAndNestedCountersSeeTheirOwnSpan) {
    g_sink = ::operator new(8); // before any counter: not seen later
    ::operator delete(g_sink);
    CountAllocations outer;
    EXPECT_EQ(outer.count(), 0u);
    g_sink = ::operator new(8);
    ::operator delete(g_sink);
    {
        CountAllocations inner;
        g_sink = ::operator new(100);
        ::operator delete(g_sink);
        EXPECT_EQ(inner.count(), 1u);
        EXPECT_EQ(inner.bytes(), 100u);
    }
    EXPECT_EQ(outer.count(), 2u);
    EXPECT_EQ(outer.bytes(), 108u);
}

// A driver's worker threads allocate on their own; a test of one thread's frame asks for its
// thread alone.
TEST(AllocationCounter, TellsTheCountingThreadsAllocationsFromOtherThreads) {
    std::atomic<bool> go{false};
    std::thread worker([&go] { // started before counting: starting a thread allocates
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < 3; ++i) {
            g_sink = ::operator new(16);
            ::operator delete(g_sink);
        }
    });
    CountAllocations counter;
    g_sink = ::operator new(8);
    ::operator delete(g_sink);
    go = true;
    worker.join();
    EXPECT_EQ(counter.countOnThisThread(), 1u);
    EXPECT_EQ(counter.count(), 4u);
}

TEST(AllocationCounter, SeesAllocationsMadeInsideTheEngineLibraries) {
    engine::World world;
    CountAllocations counter;
    world.CreateEntity("Counted");
    EXPECT_GT(counter.count(), 0u);
}

} // namespace
