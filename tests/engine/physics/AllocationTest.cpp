// Counts every heap allocation of the process (ours through operator new, Bullet's through its
// allocator hook) while a test holds the counter open.
#include "tests/engine/physics/PhysicsFixture.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement operators below pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Counted(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* CountedAligned(std::size_t size, std::align_val_t align) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

void* BulletAlloc(size_t size) {
    return Counted(size);
}
void BulletFree(void* p) {
    std::free(p);
}

class AllocationCounter {
public:
    AllocationCounter() {
        g_allocations = 0;
        g_counting = true;
    }
    ~AllocationCounter() { g_counting = false; }
    long count() const { return g_allocations.load(); }
};

} // namespace

void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = CountedAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;
using namespace physics_test;

TEST_F(PhysicsTest, SteadyStateStepsAllocateNothing) {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    Ground();
    for (int i = 0; i < 30; ++i)
        Box("Crate" + std::to_string(i), Vec3(float(i % 6) * 1.5f - 4, 1 + i / 6, 0));
    Entity& zone = Box("Zone", Vec3(0, 1, 4), Vec3(3), 0);
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    zone.AddComponent<ContactProbe>().triggers.reserve(1024);
    // A kinematic sweeper crossing the zone and back keeps contacts beginning and ending.
    Entity& sweeper = Ball("Sweeper", Vec3(-8, 1, 4));
    Body(sweeper).SetIsKinematic(true);
    auto sweep = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            float x = -8 + 16 * std::abs(std::fmod(i / 80.0f, 2.0f) - 1.0f);
            sweeper.transform().SetPosition(Vec3(x, 1, 4));
            Steps(1);
        }
    };
    sweep(400); // settle; pools and lists reach their size
    long allocations;
    {
        AllocationCounter counter;
        sweep(320);
        allocations = counter.count();
    }
    long joining;
    {
        AllocationCounter counter; // the counter does see allocations: a new body makes some
        Box("Late", Vec3(20, 5, 0));
        Steps(1);
        joining = counter.count();
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(joining, 0);
    EXPECT_GE(zone.GetComponent<ContactProbe>()->triggers.size(), 8u)
        << "the sweeper kept entering";
}

} // namespace
