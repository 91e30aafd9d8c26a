// List utilities.
#pragma once

#include "framework/EmptyReference.h"

#include <vector>

class ListExtentions {
public:
    ListExtentions() = delete;

    // Removes every element whose reference is empty, keeping the order of the others. A Ref
    // whose object was destroyed reads as none, so it goes too.
    template <class T>
    static void RemoveAllNulls(std::vector<T>& list) {
        static constexpr auto isEmpty = [](const T& element) {
            return reference_detail::IsEmpty(element);
        };
        std::erase_if(list, isEmpty);
    }
};
