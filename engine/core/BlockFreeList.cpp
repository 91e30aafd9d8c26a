#include "engine/core/BlockFreeList.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {
constexpr size_t kAlign = 16;
}

void* BlockFreeList::Take(size_t size, size_t minimum) {
    ++out_;
    if (Free* b = first_) {
        first_ = b->next;
        return b;
    }
    ++heap_;
    const size_t stride = (std::max(size, sizeof(Free)) + kAlign - 1) / kAlign * kAlign;
    const size_t slab = minimum > 1 ? std::max(minimum, out_ / 4) : 1;
    char* raw = static_cast<char*>(::operator new (slab* stride, std::align_val_t{kAlign}));
    for (size_t i = slab; i-- > 1;) {
        auto* spare = reinterpret_cast<Free*>(raw + i * stride);
        spare->next = first_;
        first_ = spare;
    }
    return raw;
}

void BlockFreeList::Give(void* block) {
    auto* b = static_cast<Free*>(block);
    b->next = first_;
    first_ = b;
    --out_;
}

} // namespace engine
