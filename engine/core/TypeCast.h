// TypeCast: what dynamic_cast would answer for an engine object, remembered per concrete class.
// The first cast of an object of some class to T asks dynamic_cast once and keeps the answer
// (the offset of its T part, or "not a T"); every later cast of any object of that class to T
// is two array reads. dynamic_cast itself compares type names across the shared libraries,
// which per-frame paths (component lookups, contact handlers, the UI walk) cannot afford.
//
// Type ids are small numbers handed out on first use, one per C++ type for the whole program
// (every library agrees: they are keyed by type_info). A cast that meets a new class or a new
// target type grows the table once; after that it allocates nothing.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class TypeCast {
public:
    // The program-wide id of T (cv-qualifiers ignored), from 1.
    template <class T>
    static uint32_t IdOf() {
        static const uint32_t id = Register(typeid(std::remove_cv_t<T>));
        return id;
    }

    // dynamic_cast<T*>(&object), remembered.
    template <class T>
    static T* To(Object& object) {
        const uint32_t target = IdOf<T>();
        const std::type_info& type = typeid(object);
        if (object.castType_ != &type) {
            object.castClass_ = Register(type);
            object.castType_ = &type;
        }
        const uint32_t cls = object.castClass_;
        int32_t offset = Known(cls, target);
        if (offset == kUnknown) offset = Learn(cls, target, object, dynamic_cast<T*>(&object));
        if (offset == kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(&object) + offset);
    }
    template <class T>
    static const T* To(const Object& object) {
        return To<const T>(const_cast<Object&>(object));
    }
    template <class T>
    static bool Is(const Object& object) {
        return To<T>(object) != nullptr;
    }

private:
    static constexpr int32_t kUnknown = INT32_MIN, kNotA = INT32_MIN + 1;
    static uint32_t Register(const std::type_info& type);
    static int32_t Learn(uint32_t cls, uint32_t target, const Object& object, const void* cast);
    static int32_t Known(uint32_t cls, uint32_t target) {
        if (cls >= rows_.size()) return kUnknown;
        const std::vector<int32_t>& row = rows_[cls];
        return target < row.size() ? row[target] : kUnknown;
    }

    // rows_[class][target]: the offset of the target part from the Object part.
    static inline std::vector<std::vector<int32_t>> rows_;
};

} // namespace engine
