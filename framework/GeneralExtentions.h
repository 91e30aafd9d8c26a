// Field utilities.
#pragma once

#include "engine/core/Component.h"
#include "framework/EmptyReference.h"

#include <type_traits>
#include <utility>

class GeneralExtentions {
public:
    GeneralExtentions() = delete;

    // Fills an authored reference that was left empty: stores `value` in `toSet` and returns
    // true when `toSet` is empty, otherwise leaves it and returns false. `component` is the one
    // whose field it is.
    //   GeneralExtentions::SetIfNull(*this, enemy, GetComponent<Enemy>());
    template <class R>
    static bool SetIfNull(const engine::Component& component, R& toSet,
                          std::type_identity_t<R> value) {
        (void)component;
        if (!reference_detail::IsEmpty(toSet)) return false;
        toSet = std::move(value);
        return true;
    }
};
