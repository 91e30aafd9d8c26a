// Internal to engine/physics: Bullet's allocations served from size-class free lists. Its
// broadphase allocates a proxy and tree nodes for every object that joins the world and frees
// them when the object leaves, so pooled objects switched on and off (shots, enemies) would go
// to the heap each time; with the lists, a running level reuses the blocks it has had before.
// Process-wide and for the game thread, as Bullet itself (built single-threaded) is.
#pragma once

#include <cstddef>

namespace engine::bridge {

// Routes Bullet's aligned allocations through the lists; idempotent. Blocks Bullet handed out
// before (from its default allocator) are still freed correctly.
void InstallBulletAllocator();

// The allocator's own entry points, for tests.
void* BulletAllocate(size_t size, int alignment);
void BulletFree(void* p);
// Blocks taken from the heap so far (pooled sizes only).
size_t BulletHeapBlocks();

} // namespace engine::bridge
