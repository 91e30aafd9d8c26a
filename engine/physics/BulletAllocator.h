// Internal to engine/physics: Bullet's allocations served from size-class free lists. Its
// broadphase allocates a proxy and tree nodes for every object that joins the world and frees
// them when the object leaves, so pooled objects switched on and off (shots, enemies) would go
// to the heap each time, and its solver and island arrays are reallocated whenever they grow by
// one; with the lists, a running level reuses the blocks it has had before. Blocks up to 1 KiB
// come in 16-byte steps, from slabs that hold a quarter more than the class has handed out (a
// crowd a little denser than ever finds its new contact pairs' blocks waiting); larger ones, to
// 256 MiB, in powers of two. Nothing goes back to the heap.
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
// Heap allocations made for pooled sizes so far (a slab counts once).
size_t BulletHeapBlocks();

} // namespace engine::bridge
