/*
 * Slow path of the cast cache: Register numbers types, and Learn stores the outcome of one
 * dynamic_cast in the table that later casts read.
 */
#include "engine/core/TypeCast.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::type_index, uint32_t>& Ids() {
    static std::unordered_map<std::type_index, uint32_t> ids;
    return ids;
}
} // namespace

uint32_t TypeCast::Register(const std::type_info& type) {
    auto& ids = Ids();
    // The size is read before insertion, so ids run 1, 2, 3; a known type keeps its id.
    auto [it, added] =
        ids.try_emplace(std::type_index(type), static_cast<uint32_t>(ids.size() + 1));
    return it->second;
}

int32_t TypeCast::Learn(uint32_t cls, uint32_t target, const Object& object, const void* cast) {
    if (cls >= rows_.size()) rows_.resize(cls + 1);
    std::vector<int32_t>& row = rows_[cls];
    // Gaps must hold kUnknown, because 0 is a valid offset.
    if (target >= row.size()) row.resize(target + 1, kUnknown);
    row[target] = cast ? static_cast<int32_t>(static_cast<const char*>(cast) -
                                              reinterpret_cast<const char*>(&object))
                       : kNotA;
    return row[target];
}

} // namespace engine
