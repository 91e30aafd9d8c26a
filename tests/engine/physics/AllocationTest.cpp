// Steady-state stepping allocates nothing, counting every heap allocation of the process (ours
// through operator new, Bullet's through its allocator hook).
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;
using namespace physics_test;
using testing_support::CountAllocations;

TEST_F(PhysicsTest, SteadyStateStepsAllocateNothing) {
    btAlignedAllocSetCustom(testing_support::CountedMalloc, testing_support::CountedFree);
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
    size_t allocations;
    {
        CountAllocations counter;
        sweep(320);
        allocations = counter.count();
    }
    size_t joining;
    {
        CountAllocations counter; // the counter does see allocations: a new body makes some
        Box("Late", Vec3(20, 5, 0));
        Steps(1);
        joining = counter.count();
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(joining, 0u);
    EXPECT_GE(zone.GetComponent<ContactProbe>()->triggers.size(), 8u)
        << "the sweeper kept entering";
}

// Pooled objects leave the simulation when switched off and join again when switched on, as
// shots and enemies do all level long; once each has been in once, that costs no allocation.
TEST_F(PhysicsTest, ObjectsSwitchedOffAndOnAgainAllocateNothing) {
    btAlignedAllocSetCustom(testing_support::CountedMalloc, testing_support::CountedFree);
    Ground();
    Entity& target = Box("Target", Vec3(0, 1, 0), Vec3(1), 0);
    target.AddComponent<ContactProbe>().triggers.reserve(16384);
    std::vector<Entity*> shots;
    for (int i = 0; i < 40; ++i) {
        Entity& shot = Ball("Shot" + std::to_string(i), Vec3(float(i % 8) - 4, 1, 3));
        Body(shot).SetIsKinematic(true);
        shot.GetComponent<Collider>()->SetIsTrigger(true);
        shots.push_back(&shot);
    }
    // Every step some shots go back to their pool and others come out on the target.
    auto cycle = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            for (size_t k = 0; k < shots.size(); ++k) {
                Entity& shot = *shots[k];
                const bool out = (i + int(k)) % 3 != 0;
                if (shot.activeSelf() != out) shot.SetActive(out);
                if (out) shot.transform().SetPosition(Vec3(float(k % 8) * 0.1f, 1, (i + k) % 2));
            }
            Steps(1);
        }
    };
    cycle(60);
    size_t allocations;
    {
        CountAllocations counter;
        cycle(120);
        allocations = counter.count();
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(target.GetComponent<ContactProbe>()->triggers.size(), 40u)
        << "the shots kept hitting";
}

} // namespace
