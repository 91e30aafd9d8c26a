/*
 * Hands out equal-sized blocks from a free list whose links lie inside the idle blocks. Take pops
 * that list or cuts up a new slab, Give pushes a block back, and the destructor frees whole slabs,
 * so blocks still out go with them.
 */
#include "engine/core/BlockFreeList.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {
constexpr size_t kAlign = 16;
}

void* BlockFreeList::Take(size_t size, size_t minimum) {
    ++out_;
    // A recycled block is returned without looking at `size`, so one list must be asked for one
    // size.
    if (Free* b = first_) {
        first_ = b->next;
        return b;
    }
    ++heap_;
    const size_t stride = (std::max(size, sizeof(Free)) + kAlign - 1) / kAlign * kAlign;
    // out_ already counts this call: with 100 blocks out, the 101st takes max(8, 101 / 4) = 25.
    const size_t slab = minimum > 1 ? std::max(minimum, out_ / 4) : 1;
    // A slab starts with a link to the one taken before it, so the list can give them all back.
    char* raw =
        static_cast<char*>(::operator new (kAlign + slab * stride, std::align_val_t{kAlign}));
    reinterpret_cast<Free*>(raw)->next = slabs_;
    slabs_ = reinterpret_cast<Free*>(raw);
    char* blocks = raw + kAlign;
    // Block 0 goes to the caller; pushing the others last to first hands them out in address
    // order.
    for (size_t i = slab; i-- > 1;) {
        auto* spare = reinterpret_cast<Free*>(blocks + i * stride);
        spare->next = first_;
        first_ = spare;
    }
    return blocks;
}

BlockFreeList::~BlockFreeList() {
    while (Free* s = slabs_) {
        slabs_ = s->next;
        ::operator delete (s, std::align_val_t{kAlign});
    }
}

void BlockFreeList::Give(void* block) {
    auto* b = static_cast<Free*>(block);
    b->next = first_;
    first_ = b;
    --out_;
}

} // namespace engine
