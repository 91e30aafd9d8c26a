#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine::bridge {

namespace {

// Every block of ours carries a tag in the word just before it. Bullet's default allocator
// keeps the (even, malloc-aligned) address of its raw block there; our tags are odd.
constexpr size_t kHeader = 16;
constexpr size_t kGranule = 16;
constexpr size_t kClasses = 64;     // blocks up to 1 KiB are pooled
constexpr uintptr_t kPooled = 0x1;  // | class << 4
constexpr uintptr_t kLarge = 0x3;   // header + block from aligned operator new
constexpr uintptr_t kAligned = 0x5; // over-aligned: the raw block's address one word lower
constexpr std::align_val_t kAlign{16};

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};
size_t g_heapBlocks = 0;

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

} // namespace

void* BulletAllocate(size_t size, int alignment) {
    if (alignment > static_cast<int>(kHeader)) return AllocateAligned(size, alignment);
    const size_t c = size == 0 ? 0 : (size - 1) / kGranule;
    if (c >= kClasses) return Tagged(::operator new(kHeader + size, kAlign), kLarge);
    if (FreeBlock* b = g_free[c]) {
        g_free[c] = b->next;
        TagOf(b) = kPooled | (c << 4);
        return b;
    }
    ++g_heapBlocks;
    return Tagged(::operator new(kHeader + (c + 1) * kGranule, kAlign), kPooled | (c << 4));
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
        auto* b = static_cast<FreeBlock*>(p);
        const size_t c = tag >> 4;
        b->next = g_free[c];
        g_free[c] = b;
        return;
    }
    if (tag == kLarge) {
        ::operator delete(static_cast<char*>(p) - kHeader, kAlign);
        return;
    }
    ::operator delete(static_cast<void**>(p)[-2]); // kAligned
}

size_t BulletHeapBlocks() {
    return g_heapBlocks;
}

void InstallBulletAllocator() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(BulletAllocate, BulletFree);
        return true;
    }();
    (void)installed;
}

} // namespace engine::bridge
