#include "engine/physics/BulletAllocator.h"

#include "engine/core/BlockFreeList.h"
#include "engine/core/Immortal.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine::bridge {

namespace {

// Every block of ours carries a tag in the word just before it. Bullet's default allocator
// keeps the (even, malloc-aligned) address of its raw block there; our tags are odd.
constexpr size_t kHeader = 16;
constexpr size_t kGranule = 16;
constexpr size_t kSmallClasses = 64; // blocks up to 1 KiB, in steps of 16 bytes
// Larger blocks in powers of two, from 2 KiB to 256 MiB. Bullet grows its arrays one element at
// a time (a reserve of the exact new count each time an island or the object list grows), so a
// grown array lands in the class its old block just went back to.
constexpr size_t kLargeClasses = 18;
constexpr size_t kFirstLargeShift = 11;
constexpr size_t kClasses = kSmallClasses + kLargeClasses;
constexpr uintptr_t kPooled = 0x1;  // | class << 4
constexpr uintptr_t kLarge = 0x3;   // header + block from aligned operator new
constexpr uintptr_t kAligned = 0x5; // over-aligned: the raw block's address one word lower
constexpr std::align_val_t kAlign{16};

// The fewest small blocks a class takes at once: kinds of pair the crowd makes only a handful of
// (shots against shots) would otherwise creep past their peak a few blocks at a time.
constexpr size_t kSmallSlab = 64;

// Never destroyed: blocks come back from objects torn down at exit.
Immortal<BlockFreeList[kClasses]> g_listsStore;
BlockFreeList (&g_lists)[kClasses] = g_listsStore.value;

uintptr_t& TagOf(void* p) {
    return static_cast<uintptr_t*>(p)[-1];
}

void* Tagged(void* raw, uintptr_t tag) {
    void* p = static_cast<char*>(raw) + kHeader;
    TagOf(p) = tag;
    return p;
}

void* AllocateAligned(size_t size, int alignment) {
    const size_t a = static_cast<size_t>(alignment);
    char* raw = static_cast<char*>(::operator new(size + a + kHeader));
    auto at = reinterpret_cast<uintptr_t>(raw + kHeader);
    at = (at + a - 1) & ~(uintptr_t(a) - 1);
    void* p = reinterpret_cast<void*>(at);
    TagOf(p) = kAligned;
    static_cast<void**>(p)[-2] = raw;
    return p;
}

// The class that holds `size` bytes, or kClasses when none does; `bytes` is its block size.
size_t ClassOf(size_t size, size_t& bytes) {
    if (size <= kSmallClasses * kGranule) {
        const size_t c = size == 0 ? 0 : (size - 1) / kGranule;
        bytes = (c + 1) * kGranule;
        return c;
    }
    const size_t shift = std::max<size_t>(std::bit_width(size - 1), kFirstLargeShift);
    const size_t c = kSmallClasses + (shift - kFirstLargeShift);
    bytes = size_t{1} << shift;
    return c < kClasses ? c : kClasses;
}

} // namespace

void* BulletAllocate(size_t size, int alignment) {
    if (alignment > static_cast<int>(kHeader)) return AllocateAligned(size, alignment);
    size_t bytes = 0;
    const size_t c = ClassOf(size, bytes);
    if (c == kClasses) return Tagged(::operator new(kHeader + size, kAlign), kLarge);
    // Small blocks come in slabs (contact pairs come and go by the thousand); large ones alone.
    void* raw = g_lists[c].Take(kHeader + bytes, c < kSmallClasses ? kSmallSlab : 1);
    return Tagged(raw, kPooled | (c << 4));
}

void BulletFree(void* p) {
    if (!p) return;
    const uintptr_t tag = TagOf(p);
    if ((tag & 0x1) == 0) {
        // From Bullet's default allocator, before ours was installed: malloc underneath.
        std::free(reinterpret_cast<void*>(tag));
        return;
    }
    if ((tag & 0xF) == kPooled) {
        g_lists[tag >> 4].Give(static_cast<char*>(p) - kHeader);
        return;
    }
    if (tag == kLarge) {
        ::operator delete(static_cast<char*>(p) - kHeader, kAlign);
        return;
    }
    ::operator delete(static_cast<void**>(p)[-2]); // kAligned
}

size_t BulletHeapBlocks() {
    size_t n = 0;
    for (const BlockFreeList& list : g_lists)
        n += list.heapAllocations();
    return n;
}

void InstallBulletAllocator() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(BulletAllocate, BulletFree);
        return true;
    }();
    (void)installed;
}

} // namespace engine::bridge
